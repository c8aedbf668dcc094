#pragma once
// The program-wide list of calculation errors: the common calculation-error
// message appends to it, the quiet converter reads what a run added, and the
// test views show it.

#include <string>
#include <vector>

namespace kursvang {

class TErrLogger {
public:
    static TErrLogger& Instance();
    static void Add(const std::string& line);
    std::vector<std::string> Lines() const;
    void Clear();

private:
    std::vector<std::string> lines_;
};

} // namespace kursvang
