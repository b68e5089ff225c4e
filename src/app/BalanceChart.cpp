/*
 * Draws a balance report as one SVG text, appended piece by piece. The rows are read first,
 * because the highest medians set both scales and every later coordinate depends on them. Two
 * small functions then turn seconds and money into heights on the same plot. SVG paints in
 * document order, so the order of the appends decides what covers what: background, band and grid
 * come first, then bars, with the money line last.
 */
#include "app/BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/BalanceReport.h"
#include "app/MarkupText.h"

namespace rl {

namespace {

constexpr double kColumn = 54;  // pixels per level
// Margins around the plot: the top holds title, legend and group names, the sides hold the axis
// figures, and kLabels is the room for the slanted level names.
constexpr double kLeft = 80, kRight = 80, kTop = 110, kPlot = 320, kLabels = 170;
constexpr const char* kTimeColour = "#4a7fc1";
constexpr const char* kMoneyColour = "#e08a1e";
constexpr const char* kFailColour = "#d62728";

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string whole(double v) {
    return std::to_string(std::lround(v));
}

// The group a level belongs to on the chart: "tutorial", "act 2", "bonus".
std::string groupOf(const BalanceLevel& l) {
    // The two flags are tested before the act number, which BalanceCampaign sets only for levels
    // of ordinary acts.
    if (l.tutorial) return "tutorial";
    if (l.bonus) return "bonus";
    return "act " + std::to_string(l.act);
}

}  // namespace

std::string BalanceChart::escaped(const std::string& text) {
    return markupText(text);
}

std::string BalanceChart::svg(const BalanceReport& report) {
    const auto& levels = report.levels();
    const size_t n = levels.size();
    // Kept in the same order as the levels, so one index serves rows, levels and failing marks.
    std::vector<BalanceReport::Row> rows;
    // The least the axes reach. They keep the scales above zero, so the divisions below hold even
    // when no level has a median.
    double maxTime = 150, maxMoney = 100;
    for (size_t i = 0; i < n; ++i) {
        rows.push_back(report.row(i));
        if (rows.back().medianSeconds) maxTime = std::max(maxTime, *rows.back().medianSeconds);
        if (rows.back().medianMoney) maxMoney = std::max(maxMoney, *rows.back().medianMoney);
    }
    // Rounded up to a whole grid step, so the top figure sits at the top of the plot: 151 s gives
    // 180, and 101 money gives 125.
    maxTime = std::ceil(maxTime / 30) * 30;
    maxMoney = std::ceil(maxMoney / 25) * 25;
    const std::vector<bool> failing = report.failingLevels();
    // Fewer than four levels still get the width of four: 80 + 4 * 54 + 80 = 376.
    const double width = kLeft + kColumn * static_cast<double>(std::max<size_t>(n, 4)) + kRight;
    const double height = kTop + kPlot + kLabels + 30;
    const double bottom = kTop + kPlot;
    // The middle of a level's column: level 0 is at 80 + 27 = 107, level 1 at 161.
    auto x = [&](size_t i) { return kLeft + kColumn * (static_cast<double>(i) + 0.5); };
    // SVG's y grows downwards, so values are taken off the bottom edge at 430. With a 150 s axis,
    // 75 s lies at 430 - 160 = 270.
    auto yTime = [&](double s) { return bottom - kPlot * s / maxTime; };
    auto yMoney = [&](double m) { return bottom - kPlot * m / maxMoney; };

    std::string s;
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" + num(height) +
         "\" viewBox=\"0 0 " + num(width) + " " + num(height) +
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s += "<text x=\"" + num(kLeft) +
         "\" y=\"28\" font-size=\"18\" font-weight=\"bold\">Rotorline balance: " + std::to_string(n) + " levels, " +
         std::to_string(report.seeds()) + " seeds</text>\n";
    // Legend.
    s += "<rect x=\"" + num(kLeft) + "\" y=\"40\" width=\"14\" height=\"14\" fill=\"" + kTimeColour + "\"/><text x=\"" +
         num(kLeft + 20) + "\" y=\"52\">median time of the built-in player's wins (s)</text>\n";
    s += "<line x1=\"" + num(kLeft + 340) + "\" y1=\"47\" x2=\"" + num(kLeft + 364) + "\" y2=\"47\" stroke=\"" +
         kMoneyColour + "\" stroke-width=\"3\"/><text x=\"" + num(kLeft + 370) +
         "\" y=\"52\">median money paid</text>\n";
    s += "<text x=\"" + num(kLeft + 520) + "\" y=\"52\" fill=\"" + kFailColour +
         "\">&#x2716; breaks a rule or lost at the first try</text>\n";
    s += "<rect x=\"" + num(kLeft) + "\" y=\"62\" width=\"14\" height=\"14\" fill=\"#2ca02c\" fill-opacity=\"0.25\"/>" +
         "<text x=\"" + num(kLeft + 20) + "\" y=\"74\">the median time each level should keep (" +
         whole(BalanceReport::minMedianSeconds) + "-" + whole(BalanceReport::maxMedianSeconds) + " s)</text>\n";

    // The band the median times should keep, and the time grid.
    s += "<rect x=\"" + num(kLeft) + "\" y=\"" + num(yTime(BalanceReport::maxMedianSeconds)) + "\" width=\"" +
         num(kColumn * static_cast<double>(n)) + "\" height=\"" +
         num(yTime(BalanceReport::minMedianSeconds) - yTime(BalanceReport::maxMedianSeconds)) +
         "\" fill=\"#2ca02c\" fill-opacity=\"0.10\"/>\n";
    // A 150 s axis gets six lines, from 0 to 150. The small slack makes sure the top one is drawn.
    for (double t = 0; t <= maxTime + 0.1; t += 30) {
        s += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(yTime(t)) + "\" x2=\"" + num(width - kRight) + "\" y2=\"" +
             num(yTime(t)) + "\" stroke=\"#dddddd\"/>\n";
        s += "<text x=\"" + num(kLeft - 8) + "\" y=\"" + num(yTime(t) + 4) + "\" text-anchor=\"end\" fill=\"" +
             kTimeColour + "\">" + whole(t) + "</text>\n";
    }
    // Money gets figures but no lines of its own, as its steps need not meet those of the time
    // grid.
    for (double m = 0; m <= maxMoney + 0.1; m += 25)
        s += "<text x=\"" + num(width - kRight + 8) + "\" y=\"" + num(yMoney(m) + 4) + "\" fill=\"" + kMoneyColour +
             "\">" + whole(m) + "</text>\n";
    // The move comes before the turn, so the text rotates about its own anchor and not about the
    // chart's corner.
    s += "<text transform=\"translate(22 " + num(kTop + kPlot / 2) + ") rotate(-90)\" text-anchor=\"middle\" fill=\"" +
         kTimeColour + "\">time (s)</text>\n";
    s += "<text transform=\"translate(" + num(width - 22) + " " + num(kTop + kPlot / 2) +
         ") rotate(90)\" text-anchor=\"middle\" fill=\"" + kMoneyColour + "\">money per level</text>\n";
    s += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(bottom) + "\" x2=\"" + num(width - kRight) + "\" y2=\"" +
         num(bottom) + "\" stroke=\"#333333\"/>\n";

    // Acts apart: a line before each group and its name centred above it.
    for (size_t i = 0; i < n; ++i) {
        // Only the first level of a group goes on; the others were covered when that one looked
        // for the group's end.
        if (i > 0 && groupOf(levels[i]) == groupOf(levels[i - 1])) continue;
        // One past the group's last level. Three tutorial levels at the start give end = 3, edges
        // at 80 and 242, and the name centred at 161. This relies on a group's levels standing
        // next to each other.
        size_t end = i + 1;
        while (end < n && groupOf(levels[end]) == groupOf(levels[i]))
            ++end;
        const double left = kLeft + kColumn * static_cast<double>(i);
        const double right = kLeft + kColumn * static_cast<double>(end);
        if (i > 0)
            s += "<line x1=\"" + num(left) + "\" y1=\"" + num(kTop - 30) + "\" x2=\"" + num(left) + "\" y2=\"" +
                 num(bottom) + "\" stroke=\"#888888\" stroke-dasharray=\"4 3\"/>\n";
        s += "<text x=\"" + num((left + right) / 2) + "\" y=\"" + num(kTop - 24) +
             "\" text-anchor=\"middle\" font-weight=\"bold\">" + escaped(groupOf(levels[i])) + "</text>\n";
    }

    // Bars, failure marks and labels.
    std::string moneyLine;
    for (size_t i = 0; i < n; ++i) {
        const BalanceReport::Row& r = rows[i];
        const double cx = x(i);
        if (r.medianSeconds) {
            const double top = yTime(*r.medianSeconds);
            // The bar reaches 0.32 of a column to each side of the centre, about 35 of 54 pixels,
            // which leaves a gap between neighbours. Its title is what a browser shows as a
            // tooltip.
            s += "<rect x=\"" + num(cx - kColumn * 0.32) + "\" y=\"" + num(top) + "\" width=\"" + num(kColumn * 0.64) +
                 "\" height=\"" + num(bottom - top) + "\" fill=\"" + kTimeColour + "\"" +
                 (failing[i] ? std::string(" stroke=\"") + kFailColour + "\" stroke-width=\"3\"" : "") + "><title>" +
                 escaped(levels[i].place + " " + levels[i].name) + ": " + num(*r.medianSeconds) + " s</title></rect>\n";
        } else {
            // Said in words, since a missing bar could be taken for a very short time.
            s += "<text x=\"" + num(cx) + "\" y=\"" + num(bottom - 6) +
                 "\" text-anchor=\"middle\" font-size=\"11\" fill=\"#666666\">no win</text>\n";
        }
        if (r.medianMoney) {
            // The first point starts the path with M and the later ones continue it with L. A
            // level without a median adds no point, so the line runs straight between its
            // neighbours.
            moneyLine += (moneyLine.empty() ? "M" : " L") + num(cx) + " " + num(yMoney(*r.medianMoney));
            s += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(yMoney(*r.medianMoney)) + "\" r=\"4\" fill=\"" +
                 kMoneyColour + "\"/>\n";
        }
        // Placed above the plot and not on the bar, so a level without a win can carry it too.
        if (failing[i])
            s += "<text x=\"" + num(cx) + "\" y=\"" + num(kTop - 6) +
                 "\" text-anchor=\"middle\" font-size=\"16\" fill=\"" + kFailColour + "\">&#x2716;</text>\n";
        const std::string label = levels[i].place + " " + levels[i].name;
        // The label is cut before it is escaped, so the cut cannot fall inside an entity such as
        // "&amp;". The 28 include the place: "0/3 " uses up four.
        s += "<text transform=\"translate(" + num(cx + 4) + " " + num(bottom + 10) + ") rotate(60)\" font-size=\"12\"" +
             (failing[i] ? std::string(" fill=\"") + kFailColour + "\"" : "") + ">" + escaped(label.substr(0, 28)) +
             "</text>\n";
    }
    // Written after the loop so that the line lies over all the bars.
    if (!moneyLine.empty())
        s += "<path d=\"" + moneyLine + "\" fill=\"none\" stroke=\"" + kMoneyColour + "\" stroke-width=\"2\"/>\n";
    s += "</svg>\n";
    return s;
}

}  // namespace rl
