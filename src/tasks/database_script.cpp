// Sections: identity and tasks / timers / the exchanges / sending.
#include "tasks/database_script.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>

#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/io/data_folder.h"
#include "platform/io/json_record.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"
#include "tasks/events_json.h"
#include "tasks/task_reply.h"
#include "tasks/task_statements.h"

namespace Log = gridlock::Log;
using gridlock::Preferences;
using gridlock::Settings;
namespace Calendar = gridlock::Calendar;

gridlock::Ref<DatabaseScript> DatabaseScript::instance;

namespace {

// Saved timers are found under these names, so renaming one would lose what earlier runs stored.
// kWithdrawTimer must also match its entry in the field table of TimerPass.
constexpr const char* kTimerCollectionKey = "TimerCollection";
constexpr const char* kWithdrawTimer = "WithdrawTimer";

// What the server sends is shown in the log as it came, less what could break or forge a line.
std::string printable(std::string_view text) {
    // Control characters, line breaks among them, each become "?". The cast to unsigned char keeps
    // bytes from 0x80 up, and with them UTF-8 text, from counting as negative and being replaced.
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

// Seconds to the field's int32, toward zero; beyond its range, its nearest end.
std::int32_t wholeSeconds(double seconds) {
    // The range is tested before the cast, because converting a double beyond int32 is undefined:
    // 3e9 gives 2147483647. Inside the range, 59.9 gives 59 and -0.5 gives 0.
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    constexpr double kLowest = std::numeric_limits<std::int32_t>::lowest();
    if (seconds >= kHighest) return std::numeric_limits<std::int32_t>::max();
    if (seconds <= kLowest) return std::numeric_limits<std::int32_t>::lowest();
    return static_cast<std::int32_t>(std::trunc(seconds));
}

// The server's answer to an insert or an update is only logged.
void logAnswer(const gridlock::HttpResponse& answer) {
    if (answer.ok())
        Log::info(printable(answer.body));
    else
        Log::error(answer.error);
}

// Builds an answer for a request that was never sent, marked as a network error so that callers
// handle it like a failed exchange.
gridlock::HttpResponse refused(std::string why) {
    gridlock::HttpResponse response;
    response.outcome = gridlock::HttpResponse::Outcome::NetworkError;
    response.error = std::move(why);
    return response;
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { DatabaseScript::instance.reset(); });
}  // namespace

}  // namespace

// [SECTION] identity and tasks

std::string DatabaseScript::GetDeviceSerial() {
    return gridlock::Device::serial();
}

bool DatabaseScript::IsAppInstalled(const std::string& packageName) {
    if (gridlock::Device::isPackageInstalled(packageName)) return true;
    Log::error(printable(packageName) + " is not installed");
    return false;
}

// The first component keeps the handle; a second one leaves it in place.
void DatabaseScript::onCreated() {
    if (!instance) instance = this;
}

void DatabaseScript::onDestroyed() {
    // Only the holder clears the handle, so destroying a duplicate does not drop the first.
    if (instance.get() == this) instance.reset();
}

void DatabaseScript::onFirstFrame() {
    RestartStart();
}

// Changes the flag in memory only; CallSaveTasksToDBFunction sends it. With 3 tasks, 0 to 2 are
// accepted, while 3 or -1 changes nothing and returns false.
bool DatabaseScript::SetTask(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Tasks.size()) {
        Log::warning("Task " + std::to_string(index) + " is beyond the " +
                     std::to_string(Tasks.size()) +
                     " tasks the task server gave; it stays as it was");
        return false;
    }
    Tasks[static_cast<std::size_t>(index)] = true;
    return true;
}

// Marks task 0 done when the companion package is installed. GetInitialData calls it after setting
// tasksLoaded_, because the save would otherwise be turned away.
void DatabaseScript::CompleteDownloadTaskFromTaskingApp() {
    if (!IsAppInstalled(Settings::getString("tasks.companionPackage"))) return;
    SetTask(0);
    CallSaveTasksToDBFunction(false);
}

// [SECTION] timers

bool DatabaseScript::CreateNewTimer(const std::string& timerName, Calendar::TimePoint end) {
    // A timer is kept in two places: its end date under its own name, and its entry in the saved
    // collection. The name is thus also a preference key and must not clash with another one.
    const std::string endText = Calendar::format(end);
    Preferences::setString(timerName, endText);
    timersCollection.timerData.push_back({timerName, false});
    const std::string text = gridlock::JsonRecord::write(timersCollection);
    Preferences::setString(kTimerCollectionKey, text);
    TimersCollection readBack;
    if (gridlock::JsonRecord::read(text, readBack)) timersCollection = std::move(readBack);
    RestartTimerLoop();
    Log::info("New Timer Created with Name = " + timerName + " and timerlength = " + endText);
    return timersCollection.timerData.back().timerCompleted;
}

void DatabaseScript::RestartStart() {
    if (startRoutine_) stopRoutine(startRoutine_);
    startRoutine_ = startRoutine(Start());
}

void DatabaseScript::RestartTimerLoop() {
    if (timerLoop_) stopRoutine(timerLoop_);
    timerLoop_ = startRoutine(TimerLoop());
}

// Creates the withdraw timer if it has no stored end date, loads the saved timers and starts the
// loop. It runs on the first frame and again whenever a timer has run out.
gridlock::Routine DatabaseScript::Start() {
    // Lets the loop that asked for the restart finish before the code below replaces it.
    co_await gridlock::nextFrame();
    // The end date stays stored after the timer runs out, since TimerPass removes only the
    // collection entry, so the timer is not created anew. One calendar month is 28 to 31 days, for
    // instance from 15 January to 15 February.
    if (!Preferences::has(kWithdrawTimer))
        thirtyDaysBool = CreateNewTimer(kWithdrawTimer, Calendar::addMonths(Calendar::now(), 1));
    const std::string text = Preferences::getString(kTimerCollectionKey);
    if (!text.empty()) {
        TimersCollection stored;
        std::string error;
        if (gridlock::JsonRecord::read(text, stored, &error)) {
            timersCollection = std::move(stored);
        } else {
            // The next change of a timer writes the key again: keep what could not be read.
            const std::string keep = std::string(kTimerCollectionKey) + ".unreadable";
            Preferences::setString(keep, text);
            Log::error("The timers kept under \"" + std::string(kTimerCollectionKey) +
                       "\" cannot be read (" + error + "); they are kept under \"" + keep +
                       "\" and the timers go on without them");
        }
    }
    // Comes after loading, and replaces the loop CreateNewTimer may have started above.
    RestartTimerLoop();
}

// Each pass measures against the clock, so late ticks do not add up to drift. After a timer ends,
// the loop hands over to Start, which begins a new one.
gridlock::Routine DatabaseScript::TimerLoop() {
    while (true) {
        co_await gridlock::WaitRealSeconds(1.0);
        if (!TimerPass()) {
            RestartStart();
            co_return;
        }
    }
}

// Updates the seconds left, timer by timer, and returns false as soon as one has run out. The
// timers after it wait for a later pass, so two that end together are removed one by one.
bool DatabaseScript::TimerPass() {
    struct Field {
        const char* name;
        std::int32_t DatabaseScript::*field;
        bool logged;
    };
    // Maps a timer's name to the member that shows its seconds. A timer not listed here still runs
    // and expires, but fills no member.
    static const Field kFields[] = {
        {"TaskingAppDaysTimer", &DatabaseScript::DaysCompleteTimerTaskingApp, true},
        {"WithdrawTimer", &DatabaseScript::timertext, true},
        {"BigBanner", &DatabaseScript::bigBannerTimer, true},
        {"RewardedAdsTimer", &DatabaseScript::rewardedAdsTimerStarted, false},
        {"RewardedAdsTimerInterStitial", &DatabaseScript::rewardedAdsTimerStartedInter, false},
        {"BannersTimer", &DatabaseScript::bannersTimers, false},
    };
    std::vector<TimerData>& timers = timersCollection.timerData;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        TimerData& timer = timers[i];
        // Read into buffers the pass keeps: once a second for the run, it allocates nothing.
        Preferences::getString(timer.timerName, passText);
        const std::string& endText = passText;
        double secondsLeft = 0.0;
        if (std::optional<Calendar::TimePoint> end = Calendar::parse(endText)) {
            secondsLeft = std::chrono::duration<double>(*end - Calendar::now()).count();
        } else {
            Log::warning("Timer \"" + timer.timerName + "\" ends at \"" + printable(endText) +
                         "\", which is no date: it counts as run out");
        }
        const std::int32_t whole = wholeSeconds(secondsLeft);
        for (const Field& f : kFields) {
            if (timer.timerName != f.name) continue;
            this->*f.field = whole;
            if (!f.logged) continue;
            passLine.assign("Time Remaingin = ");
            passLine += std::to_string(whole);
            Log::info(passLine);
        }
        // Tested on the fraction and not on the whole seconds: with 0.4 s left the field already
        // shows 0 but the timer still runs.
        if (secondsLeft > 0.0) {
            timer.timerCompleted = false;
            continue;
        }
        timer.timerCompleted = true;
        // The erase invalidates the reference and shifts the later entries, so the pass saves and
        // leaves. The save has to come before Start reads the collection again, or the ended timer
        // would return.
        timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
        Preferences::setString(kTimerCollectionKey, gridlock::JsonRecord::write(timersCollection));
        return false;
    }
    return true;
}

// [SECTION] the exchanges

void DatabaseScript::CallGetInititalDataFunction() {
    startRoutine(GetInitialData(gridlock::Device::packageIdentifier(), GetDeviceSerial()));
}

// Loads this device's task flags, or creates its record if the server does not list it. Both
// strings are taken by value because the routine goes on after its caller has returned.
gridlock::Routine DatabaseScript::GetInitialData(std::string packageName,
                                                 std::string deviceSerial) {
    const std::string table = TaskLink::TableName(packageName);
    auto answer = std::make_shared<gridlock::HttpResponse>();
    // Forms are built before the co_await: g++ 12 cannot keep a braced list across one.
    gridlock::FormFields select{{"query", TaskLink::SelectAllStatement(table)},
                                {"tablename", table}};
    co_await Post(TaskLink::kGetDataPath, table, deviceSerial, std::move(select), answer);
    if (!answer->ok()) {
        Log::error(answer->error);
        co_return;
    }
    Log::info(printable(answer->body));
    gridlock::Result<TaskLink::TaskReply> parsed = TaskLink::ParseTaskReply(answer->body);
    if (!parsed) {
        Log::error("The task server's reply cannot be used: " + parsed.error() +
                   "; the tasks stay as they were");
        co_return;
    }
    const TaskLink::TaskReply& reply = parsed.value();
    for (std::size_t i = 0; i < reply.parts.size(); ++i)
        Log::info("data[" + std::to_string(i) + "] = " + printable(reply.parts[i]));

    // The position in the device list is also the index into the records, so a device at position
    // 4 needs at least 5 records.
    if (std::optional<std::size_t> at = reply.FindDevice(deviceSerial)) {
        if (*at >= reply.records.size()) {
            Log::error("The task server's reply lists this device at position " +
                       std::to_string(*at) + " but has only " +
                       std::to_string(reply.records.size()) +
                       " records; the tasks stay as they were");
            co_return;
        }
        gridlock::Result<EventsJson> record = TaskLink::ReadEventsJson(reply.records[*at]);
        if (!record) {
            Log::error("The task server's record of this device cannot be read: " +
                       printable(record.error()) + "; the tasks stay as they were");
            co_return;
        }
        Tasks = record.value().tasks;
        tasksLoaded_ = true;
        CompleteDownloadTaskFromTaskingApp();
        co_return;
    }

    if (!reply.countIsNumber)
        Log::warning("The task server's number of tasks \"" + printable(reply.countText) +
                     "\" is no number: a new device gets none");
    EventsJson record;
    // A new device starts with its flags unset: a count of 3 gives three false flags.
    record.tasks.assign(reply.newDeviceTasks, false);
    Tasks = record.tasks;
    tasksLoaded_ = true;
    CompleteDownloadTaskFromTaskingApp();
    // Copies the list back, so that task 0, if just marked done, goes into the insert as well.
    record.tasks = Tasks;
    const std::string json = gridlock::JsonRecord::write(record);
    Log::info("Default Json = " + json);
    auto inserted = std::make_shared<gridlock::HttpResponse>();
    gridlock::FormFields insert{{"querry", TaskLink::InsertStatement(table, json, deviceSerial)}};
    co_await Post(TaskLink::kPostDataPath, table, deviceSerial, std::move(insert), inserted);
    logAnswer(*inserted);
}

// [SECTION] sending

void DatabaseScript::CallSaveTasksToDBFunction(bool isTimer) {
    if (!tasksLoaded_) {
        Log::warning(
            "The tasks are not sent: the task server has not given them yet, and sending "
            "none would wipe the device's flags");
        return;
    }
    // Sends a copy taken now; a flag changed while the request runs needs another call.
    startRoutine(SaveTasksToDatabase(Tasks, GetDeviceSerial(),
                                     gridlock::Device::packageIdentifier(), isTimer));
}

gridlock::Routine DatabaseScript::SaveTasksToDatabase(std::vector<bool> tasks,
                                                      std::string deviceSerial,
                                                      std::string packageName, bool isTimer) {
    EventsJson record;
    record.tasks = std::move(tasks);
    // With isTimer the record also carries a time 24 hours ahead; without it the field keeps its
    // default.
    if (isTimer) record.taskTimer = Calendar::format(Calendar::now() + std::chrono::hours(24));
    const std::string json = gridlock::JsonRecord::write(record);
    Log::info("Json = " + json);
    const std::string table = TaskLink::TableName(packageName);
    auto answer = std::make_shared<gridlock::HttpResponse>();
    gridlock::FormFields update{{"querry", TaskLink::UpdateStatement(table, json, deviceSerial)}};
    co_await Post(TaskLink::kPostDataPath, table, deviceSerial, std::move(update), answer);
    logAnswer(*answer);
}

// Joins the configured server address and the endpoint, or returns why the address is refused.
// Nothing is cached, so a changed setting applies to the next request.
gridlock::Result<std::string> DatabaseScript::EndpointUrl(const std::string& endpoint) const {
    std::string base = Settings::getString("tasks.serverUrl");
    // Compares without regard to case, but lowers only the address: the prefix itself has to be
    // given in lower case.
    auto startsWith = [&base](std::string_view prefix) {
        if (base.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(base[i])) != prefix[i]) return false;
        return true;
    };
    if (startsWith("http://") && !Settings::getBool("tasks.allowInsecureHttp"))
        return gridlock::Failure{"The task server address \"" + printable(base) +
                                 "\" (tasks.serverUrl) is plain http; the task link only uses "
                                 "https"};
    // Addresses with neither scheme end here, an empty one included, so back() below has a
    // character to look at.
    if (!startsWith("https://") && !startsWith("http://"))
        return gridlock::Failure{"The task server address \"" + printable(base) +
                                 "\" (tasks.serverUrl) is not an https address"};
    if (base.back() != '/') base += '/';
    return base + endpoint;
}

// Built on first use and then kept, so later changes to these settings have no effect on it. A
// failure stores nothing, and the next request tries again.
gridlock::Result<gridlock::HttpClient*> DatabaseScript::Client() {
    if (client_) return client_.get();
    gridlock::HttpClient::Options options = gridlock::HttpClient::optionsFromSettings();
    // Follows the same setting as EndpointUrl, so that the client and the address check agree on
    // plain http.
    options.httpsOnly = !Settings::getBool("tasks.allowInsecureHttp");
    const std::string caFile = Settings::getString("tasks.caFile");
    if (!caFile.empty()) {
        std::filesystem::path path = caFile;
        if (path.is_relative() && gridlock::DataFolder::isOpen())
            path = gridlock::DataFolder::path() / path;
        if (!std::ifstream(path))
            return gridlock::Failure{"The task server's certificate file " + path.string() +
                                     " (tasks.caFile) cannot be read"};
        options.caFile = path.string();
    }
    client_ = std::make_shared<gridlock::HttpClient>(options);
    return client_.get();
}

// Sends one form and waits for the answer. Each refusal also fills the answer before returning, so
// a caller that resumes finds either the server's reply or a reason.
gridlock::Routine DatabaseScript::Post(std::string endpoint, std::string table,
                                       std::string deviceSerial, gridlock::FormFields fields,
                                       Answer answer) {
    // The callers have already built their statements with this serial and table, so both are
    // checked before anything is sent.
    const std::string serialProblem = TaskLink::SerialProblem(deviceSerial);
    if (!serialProblem.empty()) {
        *answer = refused("The device serial \"" + printable(deviceSerial) + "\" " + serialProblem +
                          "; nothing is sent to the task server");
        co_return;
    }
    if (table.empty()) {
        *answer =
            refused("The package identifier \"" + printable(gridlock::Device::packageIdentifier()) +
                    "\" leaves no table name; nothing is sent to the task server");
        co_return;
    }
    gridlock::Result<std::string> url = EndpointUrl(endpoint);
    gridlock::Result<gridlock::HttpClient*> client = Client();
    if (!url || !client) {
        *answer = refused(!url ? url.error() : client.error());
        co_return;
    }
    auto done = std::make_shared<bool>(false);
    const gridlock::HttpClient::RequestId id = client.value()->postForm(
        url.value(), fields, [answer, done](const gridlock::HttpResponse& response) {
            *answer = response;
            *done = true;
        });
    // A routine stopped before the answer (its component disabled) takes its request along.
    struct Pending {
        std::weak_ptr<gridlock::HttpClient> client;
        gridlock::HttpClient::RequestId id;
        // Also runs after a normal answer, so cancel has to accept an id that is already done.
        ~Pending() {
            if (auto c = client.lock()) c->cancel(id);
        }
    } pending{client_, id};
    // A plain pointer in the condition: g++ 12 destroys a shared_ptr captured in a co_await
    // operand twice. `done` itself lives in this frame, and the callback holds its own share.
    co_await gridlock::WaitUntil([flag = done.get()] { return *flag; });
}
