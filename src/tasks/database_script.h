#pragma once
// The task-server link, one scene component: it identifies the device, fetches the device's
// task flags from the task server (making the device's row when the server has none), sends
// the flags back when a task is done, and keeps named timers whose ends live in the
// preference store, tested once a second. The day timer gates the game flow's task counting,
// the banner timer the banner cycle.
//
// The first exchange is started from outside (CallGetInititalDataFunction, on the ad
// orchestrator's first frame); the timer loop starts on this component's own first frame.
// Requests go through the engine's HTTP client, polled once a frame: nothing here waits on
// the network.
//
// Where the link is stricter than a plain reading of its protocol, and why:
// - a device serial is sent only when it is 1 to 128 letters, digits, '.', '_', ':' or '-';
//   otherwise the exchange is not sent and an error line says why;
// - a task flag beyond the list the server gave is not written (a warning instead);
// - the flags are never sent before the server has given them: an empty list would wipe the
//   device's row;
// - a timer end that cannot be read back as a date counts as run out;
// - one timer loop runs at a time: starting it again restarts it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/device/calendar.h"
#include "platform/io/result.h"
#include "platform/net/http_client.h"
#include "tasks/timers_collection.h"

class DatabaseScript : public gridlock::Component {
  public:
    // The first component created, while it lives.
    static gridlock::Ref<DatabaseScript> instance;

    std::vector<bool> Tasks;  // empty until the first exchange fills it
    TimersCollection timersCollection;
    // Seconds left on the named timers, as the last pass of the timer loop found them. A
    // field keeps its value when its timer goes; the game flow counts levels only while
    // DaysCompleteTimerTaskingApp <= 0, the banner cycle waits while bannersTimers > 0.
    std::int32_t DaysCompleteTimerTaskingApp = 0;   // "TaskingAppDaysTimer"
    std::int32_t timertext = 0;                     // "WithdrawTimer"
    std::int32_t bigBannerTimer = 0;                // "BigBanner"
    std::int32_t bannersTimers = 0;                 // "BannersTimer"
    std::int32_t rewardedAdsTimerStarted = 0;       // "RewardedAdsTimer"
    std::int32_t rewardedAdsTimerStartedInter = 0;  // "RewardedAdsTimerInterStitial"
    bool thirtyDaysBool = false;                    // what creating "WithdrawTimer" answered

    // The reward SDK's device serial (desktop: the setting "device.serial", else the
    // installation identifier), asked anew at each use.
    static std::string GetDeviceSerial();
    // Whether the package is installed; when it is not, the package manager's complaint is
    // logged as an error.
    static bool IsAppInstalled(const std::string& packageName);

    void CallGetInititalDataFunction();
    void CallSaveTasksToDBFunction(bool isTimer);
    // Task 0 is done once the companion application ("tasks.companionPackage") is installed.
    void CompleteDownloadTaskFromTaskingApp();
    // Keeps `end` under the preference key `timerName`, lists the timer and (re)starts the
    // timer loop. Answers the new timer's completion: false.
    bool CreateNewTimer(const std::string& timerName, gridlock::Calendar::TimePoint end);

    // Marks task `index` done. Beyond the list the server gave: a warning, no change, false.
    bool SetTask(int index);
    // True once the first exchange has filled Tasks from the server.
    bool TasksLoaded() const { return tasksLoaded_; }
    // Requests sent and not answered yet.
    std::size_t PendingRequests() const { return client_ ? client_->pendingCount() : 0; }

  protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

  private:
    using Answer = std::shared_ptr<gridlock::HttpResponse>;

    // The timer pass's buffers, kept so that the pass allocates nothing once they have room.
    std::string passText;
    std::string passLine;

    gridlock::Routine Start();
    gridlock::Routine TimerLoop();
    gridlock::Routine GetInitialData(std::string packageName, std::string deviceSerial);
    gridlock::Routine SaveTasksToDatabase(std::vector<bool> tasks, std::string deviceSerial,
                                          std::string packageName, bool isTimer);
    // Posts the form to the endpoint and waits for the answer. When the link cannot send
    // (no usable address, certificate file, table name or serial), the answer is a network error
    // that says why, and nothing goes out.
    gridlock::Routine Post(std::string endpoint, std::string table, std::string deviceSerial,
                           gridlock::FormFields fields, Answer answer);
    gridlock::Result<std::string> EndpointUrl(const std::string& endpoint) const;
    gridlock::Result<gridlock::HttpClient*> Client();
    // One pass over the timers; false when a timer ran out (the pass ends there).
    bool TimerPass();
    void RestartStart();
    void RestartTimerLoop();

    std::shared_ptr<gridlock::HttpClient> client_;
    gridlock::RoutineId startRoutine_;
    gridlock::RoutineId timerLoop_;
    bool tasksLoaded_ = false;
};
