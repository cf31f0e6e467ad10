#pragma once
// What the framework tests share: the reports the framework makes, the
// engine services screens need (log, souls, node types, resources served
// from memory), and backends that write what happens to them into a log.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/report.h"
#include "game/screen_backend.h"
#include "norv/animate/soul.h"
#include "norv/core/code_page.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/factory.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/xml_test_support.h"

namespace game::testing_support {

using Log = std::vector<std::string>;

inline std::string text(const norv::String& s)
{
    return std::string(s.begin(), s.end());
}

inline std::string text(const norv::WString& s)
{
    norv::String narrow;
    norv::convert::to_narrow(s, narrow);
    return text(narrow);
}

// Collects the framework's reports while it lives.
class Reports {
public:
    Reports()
    {
        SetReportSink([this](const char* message, const char*, int) { messages.emplace_back(message); });
    }
    ~Reports() { SetReportSink({}); }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    bool contains(const std::string& message) const
    {
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }

    Log messages;
};

// Logs "new NAME", "init NAME", "activated NAME", "deactivated NAME",
// "delete NAME"; updates are counted.
class LoggingBackend : public ScreenBackend {
public:
    LoggingBackend(std::string name, Log& log) : name_(std::move(name)), log_(log) { log_.push_back("new " + name_); }
    ~LoggingBackend() override { log_.push_back("delete " + name_); }

    void Update(double) override { ++updates; }
    void OnInitialized() override { log_.push_back("init " + name_); }
    void OnActivated() override { log_.push_back("activated " + name_); }
    void OnDeactivated() override { log_.push_back("deactivated " + name_); }

    int updates = 0;

private:
    std::string name_;
    Log& log_;
};

// Souls, node types, a log and resources from memory, as screens need them.
class EngineTest : public testing::Test {
protected:
    EngineTest() { norv::xml::testing_support::ensure_log(); }

    // The files, by normalised name, replace any served before.
    void serve(std::map<std::string, std::string> files)
    {
        resources_.reset();
        resources_ = std::make_unique<norv::resource::Creator>([files] {
            return std::unique_ptr<norv::resource::Source>(
                std::make_unique<norv::testing_support::RecordingSource>(files));
        });
    }

    norv::animate::Soul::Creator souls;
    norv::lib3d::node::EngineNodeTypes types;
    std::unique_ptr<norv::resource::Creator> resources_;
    Reports reports;
};

// The texts of the failure f throws; fails the test when it throws nothing.
template <class F>
std::vector<std::string> failure_of(F f)
{
    try {
        f();
    } catch (const norv::GluckBadResource& gluck) {
        return {text(gluck.get_where()), text(gluck.get_what()), text(gluck.get_resource().get_text())};
    } catch (const norv::Gluck& gluck) {
        return {text(gluck.get_where()), text(gluck.get_what())};
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

} // namespace game::testing_support
