// Load and attack run against a real tollivar-server on loopback: many requests with and without
// keep-alive, 500 connections at once, slowloris connections while a normal client keeps asking, a
// multi-range request and a flood of headers; then the attacks on the server's edges (EdgeAttacks.h) against
// servers at their default settings. Prints its figures and checks what must hold on any machine
// (every request answered, the normal client answered during the slowloris, several ranges refused, the
// server's memory bounded); exits 1 when a check fails. Every loop is bounded in count and time.
//
//   server_load --server build/release/apps/server/tollivar-server [--requests 20000]
//               [--slowloris-seconds 12] [--memory-limit-mb 64] [--server-args "--head-timeout 2"]
#include "EdgeAttacks.h"
#include "LoadClient.h"
#include "LoadServer.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <latch>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {
using namespace loadtest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kAnswerTimeout = 5s;

struct Options {
    std::string server;
    std::string serverArgs;
    int requests = 20000;
    double slowlorisSeconds = 3;
    long long memoryLimitMb = 64;
};

// asked minus answered is what was lost; a failed request leaves no latency behind. One Tally is
// filled by a single thread and merged when that thread is done.
struct Tally {
    long asked = 0;
    long answered = 0;
    std::vector<double> latencies; // ms, answered requests
    double worstConnectMs = 0;
    double seconds = 0;

    // seconds is left out because the threads overlap in time: adding it would count the same
    // moments repeatedly. InParallel sets it once for the total.
    void Merge(const Tally& other) {
        asked += other.asked;
        answered += other.answered;
        latencies.insert(latencies.end(), other.latencies.begin(), other.latencies.end());
        worstConnectMs = std::max(worstConnectMs, other.worstConnectMs);
    }
    double Percentile(double p) const {
        if (latencies.empty()) {
            return 0;
        }
        // Sorts a copy, so the tally itself stays unchanged. With four latencies p = 0.5 gives
        // index 2, the third smallest; p = 1 would give index 4 and is cut to 3.
        std::vector<double> sorted = latencies;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1,
                               static_cast<size_t>(p * static_cast<double>(sorted.size())))];
    }
};

// Runs work(0..count-1) on as many threads, started together, and adds up what they tally.
Tally InParallel(int count, const std::function<Tally(int)>& work) {
    Tally total;
    std::mutex merging;
    // Threads take time to create; without the latch the early ones would be well into their work
    // before the last exists. It is built for exactly count arrivals, so each thread must arrive
    // once.
    std::latch ready(count);
    // Taken before the threads are made, so the measured time includes starting them and the rate
    // comes out slightly low.
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            ready.arrive_and_wait(); // every client connects at the same moment
            // The work runs outside the lock and only the merge is guarded, so clients do not hold
            // each other up.
            const Tally mine = work(i);
            std::lock_guard lock(merging);
            total.Merge(mine);
        });
    }
    for (std::thread& thread : threads) {
        // The threads refer to locals of this function and write to total, so all must end before
        // it is read or returned.
        thread.join();
    }
    total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return total;
}

// requests in all, spread over workers clients each on its own address; keep-alive reuses a connection
// (opening a new one when the server closes it), without it every request has its own.
Tally RunClients(int port, int workers, long requests, bool keepAlive, Clock::time_point stopBy) {
    return InParallel(workers, [&](int w) {
        Tally mine;
        // Spreads the remainder: 100 requests over 16 workers give 6 each with 4 left, so workers
        // 0 to 3 take 7 and the sum is 28 + 72 = 100.
        const long share = requests / workers + (w < requests % workers ? 1 : 0);
        std::unique_ptr<Connection> connection;
        for (long i = 0; i < share && Clock::now() < stopBy; ++i) {
            // Connecting is timed apart from the request: sent is taken only afterwards, so
            // latencies do not include it, even without keep-alive.
            if (!connection || !keepAlive) {
                const Clock::time_point connecting = Clock::now();
                connection = std::make_unique<Connection>(Source(1, w), port, kAnswerTimeout);
                mine.worstConnectMs = std::max(mine.worstConnectMs, Milliseconds(connecting, Clock::now()));
            }
            // Counted before the connection is checked, so a failed connect shows up as asked but
            // not answered.
            ++mine.asked;
            const Clock::time_point sent = Clock::now();
            bool closed = false;
            const int status =
                connection->Open() && connection->Send(Request(i % 4 == 3 ? "/time" : "/", !keepAlive))
                    ? connection->ReadAnswer(false, closed)
                    : 0;
            if (status == 200) {
                ++mine.answered;
                mine.latencies.push_back(Milliseconds(sent, Clock::now()));
            }
            // The next turn then opens a new connection. The failed request is not tried again, so
            // it stays visible in the totals.
            if (closed || status != 200) {
                connection.reset();
            }
        }
        return mine;
    });
}

// connections kept-alive connections opened at once, each asking again as soon as it is answered, until
// requests are answered; a few threads each wait on their share with poll, so that the clients' own
// scheduling stays out of the latencies.
Tally RunCrowd(int port, int connections, long requests, Clock::time_point stopBy) {
    constexpr int kThreads = 8;
    return InParallel(kThreads, [&](int t) {
        Tally mine;
        const long share = requests / kThreads + (t < requests % kThreads ? 1 : 0);
        std::vector<std::unique_ptr<Connection>> open;
        std::vector<Clock::time_point> sent;
        std::vector<pollfd> waits;
        // Deals connections out in steps of 8: thread 3 takes 3, 11, 19 and so on. Of 500
        // connections, threads 0 to 3 get 63 and the others 62, each from an address of its own.
        for (int c = t; c < connections; c += kThreads) {
            const Clock::time_point connecting = Clock::now();
            open.push_back(std::make_unique<Connection>(Source(1, c), port, kAnswerTimeout));
            mine.worstConnectMs = std::max(mine.worstConnectMs, Milliseconds(connecting, Clock::now()));
        }
        // open, sent and waits share one index, so a connection that failed still gets its
        // entries. Only a request that was really sent counts as asked.
        for (auto& connection : open) {
            sent.push_back(Clock::now());
            waits.push_back({connection->Fd(), POLLIN, 0});
            mine.asked += connection->Open() && connection->Send(Request("/", false)) ? 1 : 0;
        }
        // Ends when nothing is outstanding, at the deadline, or when poll fails or a full second
        // passes with no event. Answers lost on a failed connection therefore cannot keep it
        // waiting for ever.
        while (mine.answered < mine.asked && Clock::now() < stopBy &&
               poll(waits.data(), waits.size(), 1000) > 0) {
            for (size_t i = 0; i < waits.size(); ++i) {
                bool closed = false;
                if ((waits[i].revents & POLLIN) == 0) {
                    continue;
                }
                if (open[i]->ReadAnswer(false, closed) != 200 || closed) {
                    // poll skips entries with a negative descriptor and clears their revents, so
                    // the entry can stay in place and the indexes still match.
                    waits[i].fd = -1; // this connection is done
                    continue;
                }
                ++mine.answered;
                // Runs until this thread has read the answer, so it includes time spent on sockets
                // that came earlier in the same pass.
                mine.latencies.push_back(Milliseconds(sent[i], Clock::now()));
                // asked stops at the share; from then on the loop only collects answers still on
                // their way.
                if (mine.asked < share) {
                    sent[i] = Clock::now();
                    mine.asked += open[i]->Send(Request("/", false)) ? 1 : 0;
                }
            }
        }
        return mine;
    });
}

// The rate counts answered requests over the whole run, connecting included. The test on seconds
// avoids a division by zero.
void PrintTally(const char* name, const Tally& tally) {
    std::printf(
        "%-34s %ld of %ld answered in %.2f s: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, worst connect "
        "%.1f ms\n",
        name, tally.answered, tally.asked, tally.seconds,
        tally.seconds > 0 ? static_cast<double>(tally.answered) / tally.seconds : 0, tally.Percentile(0.5),
        tally.Percentile(0.99), tally.worstConnectMs);
}

// The normal fields are written by the normal client's thread and the others by the calling
// thread. They share no member, so no lock is needed as long as the result is read after the join.
struct Slowloris {
    long normalAsked = 0;
    long normalAnswered = 0;
    double normalWorstMs = 0;
    int opened = 0;
    int cut = 0;
    double firstCutSeconds = 0;
    double lastCutSeconds = 0;
};

// count connections that send a request head one byte at a time, fast enough for any idle timeout,
// while a normal client opens a connection and asks every 20 ms.
Slowloris RunSlowloris(int port, int count, double seconds) {
    Slowloris result;
    std::vector<std::unique_ptr<Connection>> slow;
    // Marks connections already counted as cut, so that each one counts once.
    std::vector<bool> gone(static_cast<size_t>(count), false);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) {
        slow.push_back(std::make_unique<Connection>(Source(2, i / 4), port, 1000ms));
        // No blank line follows, so the head stays unfinished and each later byte only lengthens
        // the X-Slow value.
        if (slow.back()->Open() && slow.back()->Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ")) {
            ++result.opened;
        }
    }
    // Counted from before the connections were opened, so a slow opening uses up part of the given
    // time.
    const Clock::time_point stopBy =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::thread normal([&] {
        while (Clock::now() < stopBy) {
            const Clock::time_point asked = Clock::now();
            // A new connection each round, so the wait measured below covers being accepted as
            // well as being answered. Failed attempts count towards the worst wait too.
            Connection connection("127.0.0.1", port, kAnswerTimeout);
            bool closed = false;
            ++result.normalAsked;
            if (connection.Open() && connection.Send(Request("/", true)) &&
                connection.ReadAnswer(false, closed) == 200) {
                ++result.normalAnswered;
            }
            result.normalWorstMs = std::max(result.normalWorstMs, Milliseconds(asked, Clock::now()));
            std::this_thread::sleep_for(20ms);
        }
    });
    for (int tick = 0; Clock::now() < stopBy; ++tick) {
        for (size_t i = 0; i < slow.size(); ++i) {
            if (gone[i] || !slow[i]->Open()) {
                continue;
            }
            // A tick takes about 100 ms and every fifth one sends, so a byte goes out roughly
            // twice a second, while closing is looked for on each tick. The order keeps it from
            // sending on a connection already known to be closed.
            if (slow[i]->PeerClosed() || (tick % 5 == 0 && !slow[i]->Send("a"))) {
                gone[i] = true;
                const double at = std::chrono::duration<double>(Clock::now() - start).count();
                // cut is still 0 at the first loss, so it has to be raised after this line. Times
                // are only as fine as the tick.
                result.firstCutSeconds = result.cut == 0 ? at : result.firstCutSeconds;
                result.lastCutSeconds = at;
                ++result.cut;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    // The thread writes into result and reads stopBy by reference, so it has to end before the
    // function returns.
    normal.join();
    return result;
}

// A request for the same bytes 2,000 times over in 6 KB; only the status line is read.
int MultiRange(int port, double& milliseconds) {
    // Comes to 6,005 characters: 8 for the first range and 3 for each of the 1,999 others. Each
    // asks for the file from its first byte to its last.
    std::string ranges = "bytes=0-";
    for (int i = 1; i < 2000; ++i) {
        ranges += ",0-";
    }
    Connection connection(Source(3, 0), port, kAnswerTimeout);
    const Clock::time_point sent = Clock::now();
    // 0 stands for a connection or send that failed; it is no HTTP status, so the check for 416
    // fails on it.
    const int status =
        connection.Open() && connection.Send(Request("/game.wasm", true, "Range: " + ranges + "\r\n"))
            ? connection.ReadStatus()
            : 0;
    milliseconds = Milliseconds(sent, Clock::now());
    return status;
}

// A request with 100,000 headers (about 2 MB); the server may answer or close before it is all sent.
int HeaderFlood(int port) {
    std::string headers;
    for (int i = 0; i < 100000; ++i) {
        headers += "X-Flood-" + std::to_string(i) + ": 1\r\n";
    }
    Connection connection(Source(3, 1), port, kAnswerTimeout);
    if (!connection.Open()) {
        return 0;
    }
    // The result is not used: the server may close halfway through and still have sent an answer,
    // so only what can be read decides.
    connection.Send(Request("/", true, headers));
    return connection.ReadStatus();
}

// The many-address slowloris holds over a thousand sockets at once.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int Run(const Options& options) {
    ServedFolder folder;
    std::vector<std::string> extraArgs;
    std::istringstream extra(options.serverArgs);
    for (std::string arg; extra >> arg;) {
        extraArgs.push_back(arg);
    }
    ServerProcess server(options.server, folder.page, extraArgs);
    if (server.port <= 0) {
        std::fprintf(stderr, "server_load: %s printed no address\n", options.server.c_str());
        return 1;
    }
    Checks checks;
    const Clock::time_point deadline = Clock::now() + 120s; // the whole run, whatever the server does
    const long requests = options.requests;

    const Tally keepAlive = RunClients(server.port, 16, requests, true, deadline);
    PrintTally("keep-alive, 16 connections:", keepAlive);
    const Tally oneConnection =
        RunClients(server.port, 1, std::min(2000L, requests), true, Clock::now() + 10s);
    PrintTally("keep-alive, one connection:", oneConnection);
    const Tally fresh = RunClients(server.port, 16, requests, false, deadline);
    PrintTally("no keep-alive, 16 clients:", fresh);
    const Tally crowd = RunCrowd(server.port, 500, 50000, deadline);
    PrintTally("keep-alive, 500 connections:", crowd);
    checks.Expect(keepAlive.answered == requests, "every keep-alive request answered");
    checks.Expect(oneConnection.answered == oneConnection.asked, "every request on one connection answered");
    checks.Expect(fresh.answered == requests, "every request without keep-alive answered");
    checks.Expect(crowd.answered == 50000, "every request of 500 connections answered");
    checks.Expect(crowd.worstConnectMs < 900,
                  "no connection of a burst of 500 waits for a SYN to be sent again");

    const Slowloris slowloris = RunSlowloris(server.port, 200, options.slowlorisSeconds);
    std::printf("%-34s %d of 200 opened, %d cut (first at %.2f s, last at %.2f s); normal client %ld of %ld "
                "answered, worst wait %.2f ms\n",
                "slowloris, 200 connections:", slowloris.opened, slowloris.cut, slowloris.firstCutSeconds,
                slowloris.lastCutSeconds, slowloris.normalAnswered, slowloris.normalAsked,
                slowloris.normalWorstMs);
    checks.Expect(slowloris.normalAsked > 0 && slowloris.normalAnswered == slowloris.normalAsked,
                  "the normal client answered during the slowloris");

    double rangeMs = 0;
    const int rangeStatus = MultiRange(server.port, rangeMs);
    std::printf("%-34s status %d after %.2f ms\n", "2,000 ranges in one request:", rangeStatus, rangeMs);
    checks.Expect(rangeStatus == 416, "several ranges refused with 416");

    const int floodStatus = HeaderFlood(server.port);
    std::printf("%-34s status %d (0: connection closed)\n", "100,000 headers:", floodStatus);
    checks.Expect(floodStatus != 200, "a flood of headers is not served");
    const Tally after = RunClients(server.port, 1, 10, true, Clock::now() + 10s);
    checks.Expect(after.answered == 10, "the server still answers after the attacks");

    RunEdgeAttacks({options.server, options.slowlorisSeconds, 1.5}, checks);

    const double peakMb = static_cast<double>(PeakResidentBytes(server.pid)) / (1024.0 * 1024.0);
    std::printf("%-34s %.1f MB peak resident (VmHWM)\n", "server memory:", peakMb);
    checks.Expect(peakMb > 0 && peakMb < static_cast<double>(options.memoryLimitMb),
                  "server memory under " + std::to_string(options.memoryLimitMb) + " MB throughout");
    return checks.failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Load and attack run against tollivar-server on loopback"};
    Options options;
    app.add_option("--server", options.server, "tollivar-server to start")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--server-args", options.serverArgs, "Extra arguments for the server, space-separated");
    app.add_option("--requests", options.requests, "Requests with and without keep-alive")
        ->check(CLI::Range(100, 1000000))
        ->capture_default_str();
    app.add_option("--slowloris-seconds", options.slowlorisSeconds, "How long the slowloris runs")
        ->check(CLI::Range(1.0, 60.0))
        ->capture_default_str();
    app.add_option("--memory-limit-mb", options.memoryLimitMb, "Most resident memory the server may reach")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    RaiseDescriptorLimit();
    return Run(options);
}
