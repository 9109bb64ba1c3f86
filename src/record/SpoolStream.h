#pragma once
// The open continuous-recording file: each line is written with its line end.

#include <string>

class SpoolStream {
public:
    virtual ~SpoolStream() = default;
    virtual void writeLine(const std::string& line) = 0;
};
