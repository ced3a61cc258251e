#pragma once
/// How the core speaks to the user without knowing of windows: messages and progress go through
/// this interface, which the window implements with message boxes and a progress dialog, and a
/// test with a recorder.

#include <string>
#include <string_view>
#include <vector>

namespace drf {

class Feedback
{
public:
    virtual ~Feedback() = default;

    /// `monmessage`: shows a message and returns when the user has read it.
    virtual void monmessage(std::string_view text) = 0;
    /// A short untitled notice, as those that close the expansion of the form formulas.
    virtual void notice(std::string_view text) = 0;
    /// A yes/no question; true for yes.
    virtual bool confirm(std::string_view text) = 0;
    /// `majprogress` mode 0: a run over `total` items starts.
    virtual void progressStart(int total) = 0;
    /// `majprogress` mode 1: one more item done, named for the user.
    virtual void progressStep(std::string_view name) = 0;
    /// `majprogress` mode 2: the run is over.
    virtual void progressEnd() = 0;
};

/// Keeps everything it is told, and answers questions with a preset reply; for tests and batch runs.
class RecordingFeedback : public Feedback
{
public:
    std::vector<std::string> messages;
    std::vector<std::string> notices;
    std::vector<std::string> questions;
    std::vector<std::string> progress;
    bool reply = true;

    void monmessage(std::string_view text) override { messages.emplace_back(text); }
    void notice(std::string_view text) override { notices.emplace_back(text); }
    bool confirm(std::string_view text) override
    {
        questions.emplace_back(text);
        return reply;
    }
    void progressStart(int total) override { progress.push_back("start " + std::to_string(total)); }
    void progressStep(std::string_view name) override { progress.push_back("step " + std::string(name)); }
    void progressEnd() override { progress.emplace_back("end"); }
};

} // namespace drf
