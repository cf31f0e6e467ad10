/*
 * Forwards a message with its file and line to one replaceable sink, and drops it while none is
 * set.
 */
#include "game/report.h"

#include <utility>

namespace game {

namespace {

ReportSink& sink()
{
    static ReportSink current;
    return current;
}

} // namespace

void SetReportSink(ReportSink sink_to_use)
{
    sink() = std::move(sink_to_use);
}

void Report(const char* message, const char* file, int line)
{
    if (sink())
        sink()(message, file, line);
}

} // namespace game
