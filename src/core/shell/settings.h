// The program's three settings and their file: three positional lines beside the executable
// (whether the program may associate project files with itself, a language name, and the chart
// a stand-alone copy runs at start).
#pragma once

#include <QString>

namespace brenvo {

class Settings
{
public:
    // The keys the program uses for the three lines (compared ignoring case).
    static const QString kShouldAssociate; // "SHOULD_ASSOCIATE", line 1
    static const QString kLanguage;        // "LANGUAGE", line 2
    static const QString kStartUpFlow;     // "START_UP_FLOW", line 3
    // The first line's two forms.
    static const QString kAssociateYes;    // "ASSOCIATE_IF_REQUIRED=YES"
    static const QString kAssociateNo;     // "ASSOCIATE_IF_REQUIRED=NO"

    Settings() { setDefaultSettings(); }

    // The defaults: "ASSOCIATE_IF_REQUIRED=YES", "ENGLISH" and an empty chart name.
    void setDefaultSettings();

    // Reads the three lines of the file at `path`. A file that is missing, has fewer than three
    // lines or cannot be read as text gives the defaults, which are then written back to `path`
    // (a failure of that write is ignored). Returns true when the file was read.
    bool loadSettings(const QString &path);

    // Writes the three values as three CR LF lines; false when the file cannot be written.
    bool saveSettings(const QString &path) const;

    // The value of one of the three keys (ignoring case); any other key gives an empty text.
    QString getSetting(const QString &key) const;
    // Sets one of the three keys (ignoring case); any other key is ignored.
    void setSetting(const QString &key, const QString &value);

    // Whether line 1 allows the association of project files ("ASSOCIATE_IF_REQUIRED=YES",
    // ignoring case).
    bool allowsAssociation() const;

private:
    int indexOf(const QString &key) const;

    QString m_values[3]; // the three lines, in file order
};

} // namespace brenvo
