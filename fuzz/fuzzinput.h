// What the fuzz targets share: the fuzzer's bytes as a file on disk (the readers under test open
// files by path), and a Qt application on the offscreen platform for targets that draw.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace brenvo {

class FuzzInput
{
public:
    // Writes the bytes to fileName inside a private temporary folder kept for the whole process
    // (the same path every time) and returns the file's full path.
    static QString writeFile(const std::uint8_t *data, std::size_t size, const QString &fileName);
    // Creates the QApplication once, on the offscreen platform, so that fonts and painting work.
    static void startApplication();
};

} // namespace brenvo
