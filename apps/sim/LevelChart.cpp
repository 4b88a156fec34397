/*
 * Draws play records as one SVG, a panel per record stacked downwards. AxesFor first scans all
 * records, so the panels share one time scale and one level scale and can be compared by eye. Time
 * is logarithmic, which leaves room for the first minutes beside whole weeks. Each panel gets its
 * title, grid and frame, then its runs as stepped lines, written straight to the stream in
 * painting order.
 */
#include "LevelChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace sim {

namespace {

constexpr double kWidth = 960;
constexpr double kPanelHeight = 240;
constexpr double kLeft = 70, kRight = 30, kTop = 40, kBottom = 40;
constexpr double kFirstHour = 1.0 / 60; // the axis starts at one minute
// Runs take turns through these colours, so a restart for influence shows.
constexpr const char* kRunColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e"};

struct HourTick {
    double hours;
    const char* label;
};
// Must stay in ascending order: WriteGrid stops at the first tick beyond the axis.
constexpr HourTick kHourTicks[] = {{1.0 / 60, "1 min"}, {10.0 / 60, "10 min"}, {1, "1 h"},
                                   {3, "3 h"},          {12, "12 h"},          {24, "1 day"},
                                   {72, "3 days"},      {168, "1 week"},       {720, "30 days"}};

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Maps hours and levels to pixels. lastHour must exceed one minute and topLevel must not be 0, or
// the divisions fail; the starting values in AxesFor see to both.
struct Axes {
    double lastHour;
    int topLevel;
    double plotWidth() const { return kWidth - kLeft - kRight; }
    double plotHeight() const { return kPanelHeight - kTop - kBottom; }
    double X(double hours) const {
        // The logarithm of 0 hours has no finite value, so anything before the first minute is
        // drawn at the left edge.
        const double h = std::clamp(hours, kFirstHour, lastHour);
        // With a 24-hour axis, 1 hour lies at log(60) / log(1440), about 0.563 of the 860 wide
        // plot, so x is about 554.2.
        return kLeft + plotWidth() * std::log(h / kFirstHour) / std::log(lastHour / kFirstHour);
    }
    // SVG counts y downwards, hence the 1 minus: with top 0 and topLevel 10, level 0 is at 200,
    // level 5 at 120 and level 10 at 40.
    double Y(double top, double level) const { return top + kTop + plotHeight() * (1 - level / topLevel); }
};

Axes AxesFor(const std::vector<PlayRecord>& records) {
    Axes axes{1, 5};
    for (const PlayRecord& record : records) {
        axes.lastHour = std::max(axes.lastHour, record.end.wallSeconds / 3600);
        for (const LevelLine& line : record.levels) {
            // Rounds up to a multiple of 5, so the highest grid line falls on the frame: 7 gives
            // 11 / 5 * 5 = 10, and 10 stays 10.
            axes.topLevel = std::max(axes.topLevel, (line.level + 4) / 5 * 5);
        }
    }
    return axes;
}

void WriteGrid(const Axes& axes, double top, std::ostream& out) {
    for (const HourTick& tick : kHourTicks) {
        // The small slack keeps a tick at the very end of the axis when rounding leaves lastHour a
        // hair below it.
        if (tick.hours > axes.lastHour * 1.0001) {
            break;
        }
        const std::string x = Number(axes.X(tick.hours));
        out << "<line x1='" << x << "' y1='" << Number(top + kTop) << "' x2='" << x << "' y2='"
            << Number(top + kPanelHeight - kBottom) << "' stroke='#ddd'/>\n";
        out << "<text x='" << x << "' y='" << Number(top + kPanelHeight - kBottom + 16)
            << "' text-anchor='middle'>" << tick.label << "</text>\n";
    }
    for (int level = 0; level <= axes.topLevel; level += 5) {
        const std::string y = Number(axes.Y(top, level));
        out << "<line x1='" << Number(kLeft) << "' y1='" << y << "' x2='" << Number(kWidth - kRight)
            << "' y2='" << y << "' stroke='#ddd'/>\n";
        out << "<text x='" << Number(kLeft - 8) << "' y='" << y << "' text-anchor='end' dy='4'>" << level
            << "</text>\n";
    }
}

void WritePath(const std::string& path, int run, std::ostream& out) {
    // The first call from WriteRuns comes with run 0 and an empty path; this test keeps run - 1
    // from becoming a negative index. Run 6 takes the colour of run 1 again.
    if (!path.empty()) {
        out << "<path d='" << path << "' fill='none' stroke='"
            << kRunColours[(run - 1) % std::size(kRunColours)] << "' stroke-width='2'/>\n";
    }
}

// The level as steps: it holds from the moment it was reached until the next line.
void WriteRuns(const PlayRecord& record, const Axes& axes, double top, std::ostream& out) {
    std::vector<LevelLine> lines = record.levels;
    // The end only supplies the time at which the last step stops; the loop leaves it out, so its
    // level is not drawn.
    lines.push_back(record.end);
    std::string path;
    int run = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const LevelLine& line = lines[i];
        const std::string y = Number(axes.Y(top, line.level));
        // A new run closes the old path and starts another at its own time and level. The old line
        // has already been drawn up to that time by its last H.
        if (line.run != run) {
            WritePath(path, run, out);
            run = line.run;
            path.clear();
            path += 'M';
            path += Number(axes.X(line.wallSeconds / 3600));
            path += ',';
            path += y;
        }
        // V climbs to this level at the current time, H holds it until the next line. Level 1 at 1
        // h and level 2 at 3 h give a flat stretch, a rise at 3 h, then a flat stretch to the end.
        path += " V";
        path += y;
        path += " H";
        path += Number(axes.X(lines[i + 1].wallSeconds / 3600));
    }
    WritePath(path, run, out);
}

} // namespace

void WriteLevelChart(const std::vector<PlayRecord>& records, std::ostream& out) {
    const Axes axes = AxesFor(records);
    // Without records the chart is still one blank panel high, not an image of zero height.
    const double height = kPanelHeight * static_cast<double>(std::max<std::size_t>(records.size(), 1));
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='" << Number(kWidth) << "' height='"
        << Number(height) << "' viewBox='0 0 " << Number(kWidth) << " " << Number(height)
        << "' font-family='sans-serif' font-size='12'>\n";
    out << "<rect width='100%' height='100%' fill='white'/>\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const double top = kPanelHeight * static_cast<double>(i);
        out << "<text x='" << Number(kLeft) << "' y='" << Number(top + 24)
            << "' font-size='15' font-weight='bold'>" << records[i].profile
            << ": level against hours since the first start (seed " << records[i].seed
            << "; a new colour after each restart for influence)</text>\n";
        // SVG paints in document order, so the grid has to come before the runs to lie beneath
        // them.
        WriteGrid(axes, top, out);
        out << "<rect x='" << Number(kLeft) << "' y='" << Number(top + kTop) << "' width='"
            << Number(axes.plotWidth()) << "' height='" << Number(axes.plotHeight())
            << "' fill='none' stroke='#888'/>\n";
        WriteRuns(records[i], axes, top, out);
    }
    out << "</svg>\n";
}

} // namespace sim
