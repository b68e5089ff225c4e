#pragma once
// The stats summary as text for the console and as a one-page HTML report (inline CSS and SVG only, nothing
// fetched), both from the same tables.
#include <string>
#include <utility>

#include "app/AnalyticsSummary.h"

namespace rl {

class StatsReport {
public:
    // source names the file read in the heading.
    StatsReport(const AnalyticsSummary& summary, std::string source) : s_(summary), source_(std::move(source)) {}

    std::string text() const;
    std::string html() const;

    // "1 h 02 min", "3 min 05 s", "42 s".
    static std::string duration(double seconds);
    static std::string escapeHtml(const std::string& text);

private:
    std::string levelChartSvg() const;
    std::string sessionChartSvg() const;

    const AnalyticsSummary& s_;
    std::string source_;
};

}  // namespace rl
