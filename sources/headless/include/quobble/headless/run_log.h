#pragma once
// Standard output of a headless run: one line a thing that happened, most
// of them "KIND F REST" with F the frame it happened in (0 before the
// first).

#include <cstdio>
#include <string>

class RunLog {
public:
    int frame = 0;

    void Print(const char* kind, const std::string& rest) const { PrintLine(kind, std::to_string(frame) + " " + rest); }
    // "KIND REST", for the lines that carry no frame.
    static void PrintLine(const char* kind, const std::string& rest)
    {
        std::printf("%s %s\n", kind, rest.c_str());
        std::fflush(stdout);
    }
};
