#pragma once
// The framework's debug checks. A failed check is reported with a message,
// the source file and the line, and the operation goes on as if nothing had
// been checked. Reports go to the sink that is set: none by default; tests
// and the developer tool read them.

#include <functional>

namespace game {

using ReportSink = std::function<void(const char* message, const char* file, int line)>;

// An empty sink drops reports again.
void SetReportSink(ReportSink sink);
void Report(const char* message, const char* file, int line);

} // namespace game
