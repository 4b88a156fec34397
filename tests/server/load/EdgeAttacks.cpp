#include "EdgeAttacks.h"

#include "LoadClient.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace loadtest {
namespace {
using namespace std::chrono_literals;
namespace fs = std::filesystem;

Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

struct SlowlorisFigures {
    int opened = 0;
    int cut = 0;
    long normalAsked = 0;
    long normalAnswered = 0;
    double normalWorstMs = 0;
};

// connections slow heads spread over addresses, each trickling a byte every 0.5 s (well inside the idle
// timeout), while a normal client from an address of its own opens a connection and asks every 0.5 s. Its
// wait is allowed 12 s, longer than the head timeout, so that a server that makes it wait shows how long.
SlowlorisFigures ManyAddressSlowloris(int port, int connections, int addresses, double seconds) {
    SlowlorisFigures figures;
    std::vector<std::unique_ptr<Connection>> slow;
    for (int i = 0; i < connections; ++i) {
        slow.push_back(std::make_unique<Connection>(Source(4, i % addresses), port, 1000ms));
        figures.opened +=
            slow.back()->Open() && slow.back()->Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ") ? 1 : 0;
    }
    const Clock::time_point stopBy = After(seconds);
    std::thread normal([&] {
        while (Clock::now() < stopBy) {
            const Clock::time_point asked = Clock::now();
            Connection connection(Source(5, 0), port, 12s);
            bool closed = false;
            ++figures.normalAsked;
            if (connection.Open() && connection.Send(Request("/", true)) &&
                connection.ReadAnswer(false, closed) == 200) {
                ++figures.normalAnswered;
            }
            figures.normalWorstMs = std::max(figures.normalWorstMs, Milliseconds(asked, Clock::now()));
            std::this_thread::sleep_until(asked + 500ms);
        }
    });
    std::vector<bool> gone(slow.size(), false);
    while (Clock::now() < stopBy) {
        for (size_t i = 0; i < slow.size(); ++i) {
            if (!gone[i] && slow[i]->Open() && (slow[i]->PeerClosed() || !slow[i]->Send("a"))) {
                gone[i] = true;
                ++figures.cut;
            }
        }
        std::this_thread::sleep_for(500ms);
    }
    normal.join();
    return figures;
}

struct OverCapFigures {
    int busy = 0;
    int refused = 0;
    int asked = 0;
    double worstMs = 0;
};

// cap connections ask for the large file and stop reading, so that every slot is busy answering; then
// more clients come, each to be answered 503 or closed at once.
OverCapFigures PastTheCap(int port, int cap, int more) {
    OverCapFigures figures;
    std::vector<std::unique_ptr<Connection>> busy;
    for (int i = 0; i < cap; ++i) {
        busy.push_back(std::make_unique<Connection>(Source(6, i), port, 5000ms, 4096));
        figures.busy += busy.back()->Open() && busy.back()->Send(Request("/large.bin", false)) &&
                                busy.back()->ReadStatus() == 200
                            ? 1
                            : 0;
    }
    for (int i = 0; i < more; ++i) {
        const Clock::time_point asked = Clock::now();
        Connection connection(Source(7, i), port, 5000ms);
        bool closed = false;
        ++figures.asked;
        const int status = connection.Open() && connection.Send(Request("/", true))
                               ? connection.ReadAnswer(false, closed)
                               : 0;
        const bool refused = status == 503 || (status == 0 && connection.ClosedWithin(0ms));
        figures.worstMs = std::max(figures.worstMs, Milliseconds(asked, Clock::now()));
        figures.refused += refused ? 1 : 0;
    }
    return figures;
}

struct SwapFigures {
    long inside = 0;
    long outside = 0;
    long other = 0;
};

// Writes text to a new file beside path and renames it over path, so that path is never missing.
void Replace(const fs::path& path, const std::string& text) {
    const fs::path fresh = path.string() + ".new";
    std::ofstream(fresh) << text;
    fs::rename(fresh, path);
}

// swap.txt and its .gz copy turn, again and again, into symlinks to a file outside the folder and back,
// while clients ask for them; nothing outside may ever be served.
SwapFigures SymlinkSwap(int port, const ServedFolder& folder, double seconds) {
    const fs::path file = folder.page / "swap.txt";
    const fs::path link = folder.page / "swap.link";
    Replace(file, "inside\n");
    Replace(file.string() + ".gz", "inside, compressed\n");
    const Clock::time_point stopBy = After(seconds);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        std::error_code ignored;
        while (!stop) {
            for (const fs::path& target : {file, fs::path(file.string() + ".gz")}) {
                fs::remove(link, ignored);
                fs::create_symlink(folder.outside, link);
                fs::rename(link, target);
                Replace(target, target.extension() == ".gz" ? "inside, compressed\n" : "inside\n");
            }
        }
    });
    std::vector<SwapFigures> counts(4);
    std::vector<std::thread> clients;
    for (size_t c = 0; c < counts.size(); ++c) {
        clients.emplace_back([&, c] {
            std::unique_ptr<Connection> connection;
            for (long i = 0; Clock::now() < stopBy; ++i) {
                if (!connection) {
                    connection = std::make_unique<Connection>(Source(8, static_cast<int>(c)), port, 5000ms);
                }
                bool closed = false;
                const std::string gzip = i % 2 == 0 ? "Accept-Encoding: gzip\r\n" : "";
                const int status = connection->Send(Request("/swap.txt", false, gzip))
                                       ? connection->ReadAnswer(false, closed)
                                       : 0;
                const std::string& body = connection->Body();
                if (body.find("OUTSIDE") != std::string::npos) {
                    ++counts[c].outside;
                } else if (status == 200 && body.rfind("inside", 0) == 0) {
                    ++counts[c].inside;
                } else {
                    ++counts[c].other; // 404 while the name is a symlink
                }
                if (closed || status == 0) {
                    connection.reset();
                }
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    stop = true;
    swapper.join();
    SwapFigures total;
    for (const SwapFigures& count : counts) {
        total.inside += count.inside;
        total.outside += count.outside;
        total.other += count.other;
    }
    return total;
}

struct FloodFigures {
    long refused = 0;
    uintmax_t logBytes = 0;
    double seconds = 0;
};

uintmax_t SizeOf(const fs::path& file) {
    std::error_code ignored;
    const uintmax_t size = fs::file_size(file, ignored);
    return ignored ? 0 : size;
}

// Clients ask as fast as they can for a symlink out of the folder, each refused with 403 on a kept-alive
// connection; the log's growth is measured until a second after the flood, when its summary is written.
FloodFigures RefusalFlood(int port, const fs::path& log, double seconds) {
    const uintmax_t before = SizeOf(log);
    const Clock::time_point start = Clock::now();
    const Clock::time_point stopBy = After(seconds);
    std::vector<long> refused(8, 0);
    std::vector<std::thread> clients;
    for (size_t c = 0; c < refused.size(); ++c) {
        clients.emplace_back([&, c] {
            std::unique_ptr<Connection> connection;
            while (Clock::now() < stopBy) {
                if (!connection) {
                    connection = std::make_unique<Connection>(Source(9, static_cast<int>(c)), port, 5000ms);
                }
                bool closed = false;
                const int status =
                    connection->Send(Request("/out.txt", false)) ? connection->ReadAnswer(false, closed) : 0;
                refused[c] += status == 403 ? 1 : 0;
                if (closed || status != 403) {
                    connection.reset();
                }
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    std::this_thread::sleep_for(1200ms);
    FloodFigures figures;
    figures.seconds = Milliseconds(start, Clock::now()) / 1000.0;
    figures.logBytes = SizeOf(log) - before;
    for (long count : refused) {
        figures.refused += count;
    }
    return figures;
}

struct FramingCase {
    const char* name;
    std::string request;
    int status;
    bool closes;
};

void Framing(int port, Checks& checks) {
    using namespace std::string_literals;
    const FramingCase cases[] = {
        {"a NUL in the target", "GET /index.html\0../../outside.txt HTTP/1.1\r\nHost: a\r\n\r\n"s, 400, true},
        {"a NUL in a header value", "GET / HTTP/1.1\r\nX-Note: a\0b\r\nHost: a\r\n\r\n"s, 400, true},
        {"a NUL in the last header value", "GET / HTTP/1.1\r\nHost: a\r\nX-Note: a\0b\r\n\r\n"s, 400, true},
        {"a control byte in the target", "GET /index.html\x01 HTTP/1.1\r\nHost: a\r\n\r\n", 400, true},
        {"a space in the target", "GET /index .html HTTP/1.1\r\nHost: a\r\n\r\n", 400, true},
        {"Content-Length 0 then 5",
         "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\nContent-Length: 5\r\n\r\nGET / HTTP/1.1\r\n\r\n",
         400, true},
        {"a space before a header's colon", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length : 5\r\n\r\n", 400,
         true},
        {"a file name followed by /", "GET /index.html/ HTTP/1.1\r\nHost: a\r\n\r\n", 404, false},
        {"a plain request", "GET /index.html HTTP/1.1\r\nHost: a\r\n\r\n", 200, false},
    };
    for (const FramingCase& c : cases) {
        Connection connection(Source(10, 0), port, 2000ms);
        bool closed = false;
        const int status = connection.Send(c.request) ? connection.ReadAnswer(false, closed) : 0;
        const bool closes = connection.ClosedWithin(c.closes ? 1000ms : 100ms);
        checks.Expect(status == c.status && closes == c.closes,
                      std::string(c.name) + ": " + std::to_string(c.status) +
                          (c.closes ? ", connection closed" : "") + " (got " + std::to_string(status) +
                          (closes ? ", closed)" : ")"));
    }
}

} // namespace

void RunEdgeAttacks(const EdgeOptions& options, Checks& checks) {
    ServedFolder folder;
    fs::create_symlink(folder.outside, folder.page / "out.txt");
    const fs::path log = folder.base / "server.log";
    ServerProcess server(options.server, folder.page, {}, log.string());
    if (server.port <= 0) {
        checks.Expect(false, "the server at its default settings starts");
        return;
    }

    const SlowlorisFigures slowloris = ManyAddressSlowloris(server.port, 1000, 50, options.slowlorisSeconds);
    std::printf("%-34s %d of 1000 opened, %d cut; normal client %ld of %ld answered, worst wait %.2f ms\n",
                "slowloris, 1000 from 50 addresses:", slowloris.opened, slowloris.cut,
                slowloris.normalAnswered, slowloris.normalAsked, slowloris.normalWorstMs);
    checks.Expect(slowloris.opened == 1000 && slowloris.normalAsked > 1 &&
                      slowloris.normalAnswered == slowloris.normalAsked && slowloris.normalWorstMs < 1000,
                  "a normal client answered within 1 s throughout a slowloris of 1000 from 50 addresses");

    Framing(server.port, checks);

    const SwapFigures swap = SymlinkSwap(server.port, folder, options.floodSeconds);
    std::printf("%-34s %ld inside, %ld outside, %ld refused while a symlink\n",
                "symlink swapped in while asked:", swap.inside, swap.outside, swap.other);
    checks.Expect(swap.outside == 0 && swap.inside > 0, "no symlink swapped in after the check is followed");

    const FloodFigures flood = RefusalFlood(server.port, log, options.floodSeconds);
    const double logRate = static_cast<double>(flood.logBytes) / flood.seconds;
    std::printf("%-34s %ld refused in %.1f s; the log grew %ju bytes, %.0f bytes/s\n",
                "flood of refused requests:", flood.refused, options.floodSeconds, flood.logBytes, logRate);
    checks.Expect(flood.refused > 1000 && logRate < 4096,
                  "the log grows under 4 KB/s under a flood of refusals");

    // 20 busy answers stand for 1,000: each holds megabytes of socket buffers while its client stops reading.
    ServerProcess small(options.server, folder.page, {"--max-connections", "20"});
    const OverCapFigures overCap = PastTheCap(small.port, 20, 10);
    std::printf("%-34s %d of 20 slots busy answering; %d of %d more refused, slowest after %.2f ms\n",
                "past the cap of 20:", overCap.busy, overCap.refused, overCap.asked, overCap.worstMs);
    checks.Expect(overCap.busy == 20 && overCap.refused == overCap.asked && overCap.worstMs < 500,
                  "a connection past the cap with every slot busy is refused at once");
}

} // namespace loadtest
