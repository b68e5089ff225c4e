#include "app/StatsReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/MarkupText.h"

namespace rl {

namespace {

// What the game's analytics do not carry; said once rather than shown as zeros.
const char* kNotRecorded = "kills, accuracy and the favourite weapon are not in the analytics the game writes";

std::string pad(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string padLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string num(long long v) {
    return std::to_string(v);
}

std::string meanWin(const AnalyticsSummary::Level& l) {
    return l.timedWins > 0 ? StatsReport::duration(l.winSeconds / l.timedWins) : "-";
}

std::string bestWin(const AnalyticsSummary::Level& l) {
    return l.bestSeconds >= 0 ? StatsReport::duration(l.bestSeconds) : "-";
}

struct Row {
    std::vector<std::string> cells;
};

// A plain text table: the first column left-aligned, the others right-aligned, two spaces apart.
std::string textTable(const std::vector<std::string>& head, const std::vector<Row>& rows) {
    std::vector<size_t> widths(head.size());
    for (size_t c = 0; c < head.size(); ++c)
        widths[c] = head[c].size();
    for (const Row& r : rows)
        for (size_t c = 0; c < r.cells.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], r.cells[c].size());
    auto line = [&](const std::vector<std::string>& cells) {
        std::string out = "  ";
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) out += "  ";
            out += c == 0 ? pad(cells[c], widths[c]) : padLeft(cells[c], widths[c]);
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out + "\n";
    };
    std::string out = line(head);
    for (const Row& r : rows)
        out += line(r.cells);
    return out;
}

std::string htmlTable(const std::vector<std::string>& head, const std::vector<Row>& rows) {
    std::string out = "<table><thead><tr>";
    for (const std::string& h : head)
        out += "<th>" + StatsReport::escapeHtml(h) + "</th>";
    out += "</tr></thead><tbody>";
    for (const Row& r : rows) {
        out += "<tr>";
        for (const std::string& c : r.cells)
            out += "<td>" + StatsReport::escapeHtml(c) + "</td>";
        out += "</tr>";
    }
    return out + "</tbody></table>\n";
}

std::vector<std::string> levelHead() {
    return {"level", "started", "won", "lost", "mean win", "best win"};
}

std::vector<Row> levelRows(const AnalyticsSummary& s) {
    std::vector<Row> rows;
    for (const AnalyticsSummary::Level& l : s.levels)
        rows.push_back({{l.name, num(l.started), num(l.won), num(l.lost), meanWin(l), bestWin(l)}});
    return rows;
}

std::vector<Row> tallyRows(const std::vector<AnalyticsSummary::Tally>& list) {
    std::vector<Row> rows;
    for (const AnalyticsSummary::Tally& t : list)
        rows.push_back({{t.name, num(t.count), num(t.money)}});
    return rows;
}

std::vector<Row> sessionRows(const AnalyticsSummary& s) {
    std::vector<Row> rows;
    for (size_t i = 0; i < s.sessions.size(); ++i) {
        const AnalyticsSummary::Session& x = s.sessions[i];
        rows.push_back({{num(static_cast<long long>(i + 1)), StatsReport::duration(x.seconds), num(x.won), num(x.lost),
                         num(x.moneyGained), num(x.moneySpent)}});
    }
    return rows;
}

std::vector<std::pair<std::string, std::string>> overview(const AnalyticsSummary& s) {
    return {
        {"sessions", num(static_cast<long long>(s.sessions.size()))},
        {"play time", StatsReport::duration(s.playSeconds())},
        {"levels",
         num(s.levelsStarted()) + " started, " + num(s.levelsWon()) + " won, " + num(s.levelsLost()) + " lost"},
        {"money", num(s.moneyGained) + " earned, " + num(s.moneySpent) + " spent"},
        {"purchases", num(static_cast<long long>([&] {
             int n = 0;
             for (const auto& p : s.purchases)
                 n += p.count;
             return n;
         }()))},
        {"videos", num(s.adsOffered) + " offered, " + num(s.adsWatched) + " watched"},
        {"airstrikes", num(s.airstrikes)},
    };
}

std::string fmt(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

}  // namespace

std::string StatsReport::duration(double seconds) {
    // Beyond about 30 years the stamp is damaged, not played.
    const long long total = seconds > 0 && seconds < 1e9 ? std::llround(seconds) : 0;
    char buffer[48];
    if (total >= 3600)
        std::snprintf(buffer, sizeof buffer, "%lld h %02lld min", total / 3600, total % 3600 / 60);
    else if (total >= 60)
        std::snprintf(buffer, sizeof buffer, "%lld min %02lld s", total / 60, total % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%lld s", total);
    return buffer;
}

std::string StatsReport::escapeHtml(const std::string& text) {
    return markupText(text);
}

std::string StatsReport::text() const {
    std::string out = "stats: " + source_ + " (" + num(s_.lines) + " lines)\n";
    for (const auto& [label, value] : overview(s_))
        out += "  " + pad(label, 12) + value + "\n";
    out += "  (" + std::string(kNotRecorded) + ")\n";
    if (!s_.levels.empty()) out += "\nlevels\n" + textTable(levelHead(), levelRows(s_));
    if (!s_.gainedBySource.empty())
        out += "\nmoney earned by source\n" + textTable({"source", "times", "money"}, tallyRows(s_.gainedBySource));
    if (!s_.purchases.empty())
        out += "\npurchases\n" + textTable({"purchase", "times", "money"}, tallyRows(s_.purchases));
    if (s_.sessions.size() > 1)
        out += "\nsessions\n" + textTable({"session", "time", "won", "lost", "earned", "spent"}, sessionRows(s_));
    return out;
}

// Won and lost plays per level as stacked horizontal bars.
std::string StatsReport::levelChartSvg() const {
    if (s_.levels.empty()) return {};
    int most = 1;
    for (const auto& l : s_.levels)
        most = std::max(most, l.won + l.lost);
    const double barArea = 420, labelWidth = 120, rowHeight = 22;
    const double height = rowHeight * static_cast<double>(s_.levels.size()) + 30;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"" + fmt(height) +
                      "\" role=\"img\" aria-label=\"levels won and lost\">";
    double y = 4;
    for (const auto& l : s_.levels) {
        const double won = barArea * l.won / most, lost = barArea * l.lost / most;
        svg += "<text x=\"" + fmt(labelWidth - 6) + "\" y=\"" + fmt(y + 15) + "\" text-anchor=\"end\">" +
               escapeHtml(l.name) + "</text>";
        svg += "<rect class=\"won\" x=\"" + fmt(labelWidth) + "\" y=\"" + fmt(y + 3) + "\" width=\"" + fmt(won) +
               "\" height=\"16\"/>";
        svg += "<rect class=\"lost\" x=\"" + fmt(labelWidth + won) + "\" y=\"" + fmt(y + 3) + "\" width=\"" +
               fmt(lost) + "\" height=\"16\"/>";
        svg += "<text x=\"" + fmt(labelWidth + won + lost + 6) + "\" y=\"" + fmt(y + 15) + "\">" + num(l.won) + " / " +
               num(l.lost) + "</text>";
        y += rowHeight;
    }
    svg += "<rect class=\"won\" x=\"" + fmt(labelWidth) + "\" y=\"" + fmt(y + 8) +
           "\" width=\"12\" height=\"12\"/><text x=\"" + fmt(labelWidth + 16) + "\" y=\"" + fmt(y + 18) +
           "\">won</text><rect class=\"lost\" x=\"" + fmt(labelWidth + 60) + "\" y=\"" + fmt(y + 8) +
           "\" width=\"12\" height=\"12\"/><text x=\"" + fmt(labelWidth + 76) + "\" y=\"" + fmt(y + 18) +
           "\">lost</text>";
    return svg + "</svg>\n";
}

// Money earned and spent per session, side by side.
std::string StatsReport::sessionChartSvg() const {
    if (s_.sessions.empty()) return {};
    long long most = 1;
    for (const auto& x : s_.sessions)
        most = std::max({most, x.moneyGained, x.moneySpent});
    const double chartHeight = 160, slot = std::max(24.0, std::min(80.0, 540.0 / s_.sessions.size()));
    const double width = std::max(240.0, 60 + slot * static_cast<double>(s_.sessions.size()));
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fmt(width) + "\" height=\"" +
                      fmt(chartHeight + 50) + "\" role=\"img\" aria-label=\"money per session\">";
    svg += "<text x=\"0\" y=\"12\">" + num(most) + "</text><text x=\"0\" y=\"" + fmt(chartHeight + 10) + "\">0</text>";
    svg += "<line class=\"axis\" x1=\"50\" y1=\"" + fmt(chartHeight + 10) + "\" x2=\"" + fmt(width) + "\" y2=\"" +
           fmt(chartHeight + 10) + "\"/>";
    for (size_t i = 0; i < s_.sessions.size(); ++i) {
        const auto& x = s_.sessions[i];
        const double left = 55 + slot * static_cast<double>(i), bar = slot * 0.4;
        const double g = chartHeight * static_cast<double>(x.moneyGained) / static_cast<double>(most);
        const double sp = chartHeight * static_cast<double>(x.moneySpent) / static_cast<double>(most);
        svg += "<rect class=\"earned\" x=\"" + fmt(left) + "\" y=\"" + fmt(chartHeight + 10 - g) + "\" width=\"" +
               fmt(bar) + "\" height=\"" + fmt(g) + "\"/>";
        svg += "<rect class=\"spent\" x=\"" + fmt(left + bar) + "\" y=\"" + fmt(chartHeight + 10 - sp) + "\" width=\"" +
               fmt(bar) + "\" height=\"" + fmt(sp) + "\"/>";
        svg += "<text x=\"" + fmt(left + bar) + "\" y=\"" + fmt(chartHeight + 26) + "\" text-anchor=\"middle\">" +
               num(static_cast<long long>(i + 1)) + "</text>";
    }
    svg += "<rect class=\"earned\" x=\"55\" y=\"" + fmt(chartHeight + 34) +
           "\" width=\"12\" height=\"12\"/><text x=\"71\" y=\"" + fmt(chartHeight + 44) +
           "\">earned</text><rect class=\"spent\" x=\"140\" y=\"" + fmt(chartHeight + 34) +
           "\" width=\"12\" height=\"12\"/><text x=\"156\" y=\"" + fmt(chartHeight + 44) + "\">spent</text>";
    return svg + "</svg>\n";
}

std::string StatsReport::html() const {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>Rotorline stats</title>\n"
        "<style>\n"
        "body{font:15px/1.4 sans-serif;margin:24px auto;max-width:760px;color:#1d2430;background:#f6f4ee}\n"
        "h1{font-size:24px;margin:0 0 4px}h2{font-size:18px;margin:28px 0 8px}\n"
        ".source{color:#667;font-size:13px;margin:0 0 16px}\n"
        "table{border-collapse:collapse;width:100%;background:#fff}\n"
        "th,td{padding:5px 10px;border-bottom:1px solid #ddd;text-align:right}\n"
        "th:first-child,td:first-child{text-align:left}th{background:#e8e4d8}\n"
        ".overview td:first-child{width:30%;font-weight:bold}.overview td{text-align:left}\n"
        ".note{color:#667;font-size:13px}\n"
        "svg text{font:12px sans-serif;fill:#1d2430}.won,.earned{fill:#3a8f4a}.lost{fill:#c8493a}"
        ".spent{fill:#d69a2d}.axis{stroke:#999}\n"
        "</style></head><body>\n";
    out += "<h1>Rotorline stats</h1>\n<p class=\"source\">" + escapeHtml(source_) + " &middot; " + num(s_.lines) +
           " lines";
    if (s_.damagedLines > 0)
        out += ", " + num(s_.damagedLines) + (s_.damagedLines == 1 ? " damaged line" : " damaged lines") + " skipped";
    out += "</p>\n<table class=\"overview\"><tbody>";
    for (const auto& [label, value] : overview(s_))
        out += "<tr><td>" + escapeHtml(label) + "</td><td>" + escapeHtml(value) + "</td></tr>";
    out += "</tbody></table>\n<p class=\"note\">" + std::string(kNotRecorded) + ".</p>\n";
    if (!s_.levels.empty()) out += "<h2>Levels</h2>\n" + levelChartSvg() + htmlTable(levelHead(), levelRows(s_));
    if (!s_.sessions.empty())
        out += "<h2>Sessions</h2>\n" + sessionChartSvg() +
               htmlTable({"session", "time", "won", "lost", "earned", "spent"}, sessionRows(s_));
    if (!s_.gainedBySource.empty())
        out +=
            "<h2>Money earned by source</h2>\n" + htmlTable({"source", "times", "money"}, tallyRows(s_.gainedBySource));
    if (!s_.purchases.empty())
        out += "<h2>Purchases</h2>\n" + htmlTable({"purchase", "times", "money"}, tallyRows(s_.purchases));
    return out + "</body></html>\n";
}

}  // namespace rl
