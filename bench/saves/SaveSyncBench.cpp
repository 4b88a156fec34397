// Figures of the cloud save service: many clients syncing at once (PUT with If-Match, each on its own
// slot or some sharing one), against the real tollivar-server on SQLite or on a PostgreSQL cluster
// started here. Prints writes a second, latency percentiles and the server's memory meanwhile.
//
//   bench_save_sync --server build/release/apps/server/tollivar-server --database sqlite --clients 500
#include "ChildProcess.h"
#include "RawHttp.h"
#include "saves/PostgresCluster.h"

#include "engine/PreferenceStoreText.h"
#include "save/ExportString.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sys/wait.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A save of a few kilobytes, as a game some hours in holds.
std::string SaveText(int client, int write) {
    std::vector<engine::PreferenceEntry> entries;
    for (int key = 0; key < 80; ++key) {
        char name[32];
        std::snprintf(name, sizeof name, "benchKey%03d", key);
        entries.push_back({name, engine::PreferenceKind::Int, client * 100000 + write * 100 + key, 0.0f});
    }
    entries.push_back({"level", engine::PreferenceKind::Int, write, 0.0f});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return save::MakeExportString(engine::SerializePreferences(entries));
}

// One kept-alive connection from its own loopback address; opened again when the server closes it.
class Connection {
public:
    Connection(int port, std::string source) : port_(port), source_(std::move(source)) {}
    ~Connection() { Close(); }

    servertest::RawResponse Send(const std::string& request) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (fd_ < 0) {
                fd_ = servertest::ConnectLoopback(port_, source_.c_str());
            }
            if (fd_ >= 0 && SendAll(request)) {
                servertest::RawResponse response = Read();
                if (response.status != 0) {
                    return response;
                }
            }
            Close();
        }
        return {};
    }

private:
    bool SendAll(const std::string& request) {
        for (size_t sent = 0; sent < request.size();) {
            const ssize_t n = send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    servertest::RawResponse Read() {
        std::string raw;
        char buffer[16384];
        size_t headEnd = std::string::npos;
        size_t wanted = 0;
        while (headEnd == std::string::npos || raw.size() < wanted) {
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return {};
            }
            raw.append(buffer, static_cast<size_t>(n));
            if (headEnd == std::string::npos && (headEnd = raw.find("\r\n\r\n")) != std::string::npos) {
                const servertest::RawResponse head = servertest::ParseResponse(raw.substr(0, headEnd + 4));
                const std::string length = head.Header("content-length");
                wanted = headEnd + 4 + (length.empty() ? 0 : std::stoul(length));
            }
        }
        return servertest::ParseResponse(raw);
    }
    void Close() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

    int port_;
    std::string source_;
    int fd_ = -1;
};

std::string Put(const std::string& id, const std::string& token, long long base, const std::string& body) {
    return "PUT /api/v1/saves/" + id + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
           "\r\nIf-Match: \"" + std::to_string(base) +
           "\"\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body;
}

long long TagOf(const servertest::RawResponse& response) {
    const std::string tag = response.Header("etag");
    return tag.size() > 2 ? std::stoll(tag.substr(1, tag.size() - 2)) : -1;
}

long RssKilobytes(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

struct Slot {
    std::string id;
    std::string token;
};

struct ClientFigures {
    std::vector<double> writeMillis;
    long written = 0;
    long conflicts = 0;
    long failed = 0;
};

// Each client writes on the generation it last heard of, as the game's client does, until the time is up.
// interval 0: the next write as soon as the answer is in (the most the server takes); else one write per
// interval, started at an offset of its own, as players' devices sync on their own timers.
void RunClient(int port, int n, const Slot& slot, Clock::time_point end, std::chrono::milliseconds interval,
               std::barrier<>& start, ClientFigures& figures) {
    Connection connection(port, "127.3." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 2));
    long long base = 1;
    start.arrive_and_wait();
    Clock::time_point next = Clock::now() + interval * n / 500;
    for (int write = 0; Clock::now() < end; ++write) {
        std::this_thread::sleep_until(next);
        next += interval;
        const std::string request = Put(slot.id, slot.token, base, SaveText(n, write));
        const Clock::time_point sent = Clock::now();
        const servertest::RawResponse answer = connection.Send(request);
        figures.writeMillis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (answer.status == 200) {
            ++figures.written;
        } else if (answer.status == 412) {
            ++figures.conflicts;
        } else {
            ++figures.failed;
        }
        base = TagOf(answer) > 0 ? TagOf(answer) : base;
    }
}

double Percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Cloud save sync figures against the real tollivar-server"};
    std::string server;
    std::string backend = "sqlite";
    int clients = 500;
    double seconds = 10;
    int sharing = 1;
    int intervalMs = 0;
    std::string threads = "0";
    app.add_option("--server", server, "The tollivar-server to measure")->required();
    app.add_option("--database", backend, "sqlite or postgresql")
        ->check(CLI::IsMember({"sqlite", "postgresql"}));
    app.add_option("--clients", clients, "Clients syncing at once")->capture_default_str();
    app.add_option("--seconds", seconds, "How long they sync")->capture_default_str();
    app.add_option("--clients-per-slot", sharing, "Clients sharing each slot (1: a slot each)")
        ->capture_default_str();
    app.add_option("--interval-ms", intervalMs, "Each client's time between writes (0: as fast as answered)")
        ->capture_default_str();
    app.add_option("--threads", threads, "The server's --threads (0: its default)")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    char pattern[] = "/tmp/tollivar-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    std::filesystem::create_directories(folder / "root");
    std::unique_ptr<savetest::PostgresCluster> cluster;
    std::string database = "sqlite:" + (folder / "saves.sqlite").string();
    if (backend == "postgresql") {
        cluster = std::make_unique<savetest::PostgresCluster>();
        database = cluster->NewDatabase();
    }
    std::vector<std::string> args{server,
                                  "--root",
                                  (folder / "root").string(),
                                  "--port",
                                  "0",
                                  "--database",
                                  database,
                                  "--slots-per-hour",
                                  "1000000",
                                  "--max-connections",
                                  std::to_string(clients * 2 + 100)};
    if (threads != "0") {
        args.insert(args.end(), {"--threads", threads});
    }
    servertest::ChildProcess child =
        servertest::StartAndReadFirstLine(args, (folder / "server.log").string());
    const int port = std::stoi(child.firstLine.substr(child.firstLine.rfind(':') + 1));

    std::vector<Slot> slots;
    Connection setup(port, "127.0.0.1");
    for (int i = 0; i < (clients + sharing - 1) / sharing; ++i) {
        const auto created = nlohmann::json::parse(
            setup.Send("POST /api/v1/saves HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n").body);
        slots.push_back({created["id"], created["token"]});
        setup.Send(Put(slots.back().id, slots.back().token, 0, SaveText(i, 0)));
    }
    const long rssBefore = RssKilobytes(child.pid);

    std::vector<ClientFigures> figures(static_cast<size_t>(clients));
    std::barrier start(clients + 1);
    std::atomic<bool> sampling{true};
    long rssPeak = 0;
    std::thread sampler([&] {
        while (sampling) {
            rssPeak = std::max(rssPeak, RssKilobytes(child.pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds + 1));
    std::vector<std::thread> clientThreads;
    for (int n = 0; n < clients; ++n) {
        clientThreads.emplace_back(RunClient, port, n, std::cref(slots[static_cast<size_t>(n / sharing)]),
                                   end, std::chrono::milliseconds(intervalMs), std::ref(start),
                                   std::ref(figures[static_cast<size_t>(n)]));
    }
    start.arrive_and_wait();
    const Clock::time_point began = Clock::now();
    for (std::thread& thread : clientThreads) {
        thread.join();
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
    sampling = false;
    sampler.join();

    ClientFigures all;
    for (ClientFigures& one : figures) {
        all.written += one.written;
        all.conflicts += one.conflicts;
        all.failed += one.failed;
        all.writeMillis.insert(all.writeMillis.end(), one.writeMillis.begin(), one.writeMillis.end());
    }
    std::printf("%s, %d clients, %d per slot, every %d ms, %.1f s: %.0f writes/s, %.0f conflicts (412)/s, "
                "%ld failed; "
                "latency p50 %.1f ms, p99 %.1f ms, max %.1f ms; server RSS %.1f MB before, %.1f MB peak\n",
                backend.c_str(), clients, sharing, intervalMs, elapsed,
                static_cast<double>(all.written) / elapsed, static_cast<double>(all.conflicts) / elapsed,
                all.failed, Percentile(all.writeMillis, 0.5), Percentile(all.writeMillis, 0.99),
                Percentile(all.writeMillis, 1.0), rssBefore / 1024.0, rssPeak / 1024.0);
    kill(child.pid, SIGTERM);
    waitpid(child.pid, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return all.failed == 0 ? 0 : 1;
}
