// brenvo-run: runs a chart without any window.
#include <cstdio>

int main()
{
    std::fputs("brenvo-run: not available yet\n", stderr);
    return 2;
}
