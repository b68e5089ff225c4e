#pragma once
// balance.svg: the built-in player's median time (bars, left axis) and money (line, right axis) per level across
// the campaign in playing order, the 30-120 s band the times should keep, acts apart, and every level that breaks
// a rule or was not always won at the first try marked in red. A designer opens it in a browser.
#include <string>

namespace rl {

class BalanceReport;

class BalanceChart {
public:
    static std::string svg(const BalanceReport& report);

private:
    static std::string escaped(const std::string& text);
};

}  // namespace rl
