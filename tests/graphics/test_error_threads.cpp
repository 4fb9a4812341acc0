// Errors raised on several threads at once: TrueType fonts that cannot be
// opened on threads of their own, and a seeded storm of threads raising
// errors and warnings while making missing, refused and real fonts. Each
// thread must read its own error, and standard error and "error.txt" must
// hold every report whole, once, in one order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_standard_fonts.h"
#include "engine/graphics/gx_ttf_font.h"
#include "font_test_support.h"
#include "graphics_test_support.h"
#include "tests/support/storm_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace gx_graphics_test;
using gx_font_test::error_of;

const char* const error_text = "\nError occurred, please consult error.txt for a trace.\n";

std::string vera(const char* file) { return gx_test::binary_dir() + "/resource/font/ttf/bitstream/" + file; }

std::string missing_font_message(const std::string& name) { return "Failed to load TTF font file '" + name + "'"; }

// True when the text starts a log entry: "YYYY/MM/DD hh:mm:ss[.mmm] - ";
// `length` gets the stamp's length.
bool starts_with_stamp(const std::string& line, std::size_t& length) {
    for (const std::string mask : {"####/##/## ##:##:##.### - ", "####/##/## ##:##:## - "}) {
        if (line.size() < mask.size()) continue;
        bool fits = true;
        for (std::size_t i = 0; i < mask.size() && fits; ++i) {
            fits = mask[i] == '#' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == mask[i];
        }
        if (fits) {
            length = mask.size();
            return true;
        }
    }
    return false;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    if (from != text.size()) lines.push_back(text.substr(from) + "<no line end>");
    return lines;
}

// The reports in a log, in order, as "Error c: message" or "Warning c:
// message". An error's entry is a stamp line ending in " - " and the line of
// the error; a warning's is one line. Anything else is a malformed line.
struct parsed_reports {
    std::vector<std::string> reports;
    std::vector<std::string> malformed;
};

parsed_reports log_reports(const std::string& log) {
    parsed_reports parsed;
    const std::vector<std::string> lines = lines_of(log);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t stamp = 0;
        if (!starts_with_stamp(lines[i], stamp)) {
            parsed.malformed.push_back(lines[i]);
            continue;
        }
        const std::string rest = lines[i].substr(stamp);
        if (rest.empty() && i + 1 < lines.size() && lines[i + 1].rfind("Error ", 0) == 0) {
            parsed.reports.push_back(lines[++i]);
        } else if (rest.rfind("Warning ", 0) == 0) {
            parsed.reports.push_back(rest);
        } else {
            parsed.malformed.push_back(lines[i]);
        }
    }
    return parsed;
}

// The same for standard error: an error is an empty line and its line, a
// warning one line.
parsed_reports stderr_reports(const std::string& err) {
    parsed_reports parsed;
    const std::vector<std::string> lines = lines_of(err);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() && i + 1 < lines.size() && lines[i + 1].rfind("Error ", 0) == 0) {
            parsed.reports.push_back(lines[++i]);
        } else if (lines[i].rfind("Warning ", 0) == 0) {
            parsed.reports.push_back(lines[i]);
        } else {
            parsed.malformed.push_back(lines[i]);
        }
    }
    return parsed;
}

std::string first_of(const std::vector<std::string>& lines) {
    std::string shown;
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i) shown += "\n  [" + lines[i] + "]";
    return shown;
}

class TtfFontErrorThreads : public graphics_test {};

// Threads making a font that does not exist over and over: each catches its
// own error with its own file's name, and every report is written whole.
TEST_F(TtfFontErrorThreads, EachThreadGetsItsOwnMissingFontError) {
    gx_test::scoped_work_dir dir;
    constexpr int threads = 6;
    constexpr int fonts_each = 150;
    gx_test::storm_failures failures;
    std::latch start(threads);
    testing::internal::CaptureStderr();
    std::vector<std::thread> running;
    for (int k = 0; k < threads; ++k) {
        running.emplace_back([&, k] {
            const std::string name = "missing-" + std::to_string(k) + ".ttf";
            start.arrive_and_wait();
            for (int i = 0; i < fonts_each; ++i) {
                try {
                    GX_TTF_FONT font(name, 12);
                    failures.add(name + " opened");
                } catch (const GX_ERROR_EXCEPTION& e) {
                    const int32_t code = error_handler().last_error_code();
                    const std::string message = error_handler().last_error_message();
                    if (std::string(e.what()) != error_text || code != 6001 || message != missing_font_message(name)) {
                        failures.add(name + ": " + std::to_string(code) + " " + message);
                    }
                }
            }
        });
    }
    for (std::thread& t : running) t.join();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(failures.any()) << gx_test::failure_lines(failures.list());

    const parsed_reports logged = log_reports(gx_test::read_file("error.txt"));
    const parsed_reports written = stderr_reports(err);
    EXPECT_TRUE(logged.malformed.empty()) << first_of(logged.malformed);
    EXPECT_TRUE(written.malformed.empty()) << first_of(written.malformed);
    for (int k = 0; k < threads; ++k) {
        const std::string report = "Error 6001: " + missing_font_message("missing-" + std::to_string(k) + ".ttf");
        EXPECT_EQ(std::count(logged.reports.begin(), logged.reports.end(), report), fonts_each) << report;
        EXPECT_EQ(std::count(written.reports.begin(), written.reports.end(), report), fonts_each) << report;
    }
    EXPECT_EQ(logged.reports.size(), std::size_t{threads * fonts_each});
}

// A failed start of SDL_ttf is kept and raised again by every later call,
// on whichever thread: each thread that catches it reads 6000 and its
// message as its own last error, also after a warning of its own, whether
// the threads ask one after the other or all at once; it is written once.
TEST_F(TtfFontErrorThreads, AKeptTtfInitFailureIsTheOwnErrorOfEveryThreadThatCatchesIt) {
    gx_test::scoped_work_dir dir;
    const std::string message = "Failed to initialise TTF system";
    GX_TTF_LIBRARY library([] { return -1; });
    struct caught {
        int32_t code = -1;
        std::string message;
    };
    // `before` runs on the thread first (a warning of its own, say).
    auto catch_on_a_thread = [&](std::function<void()> before) {
        caught result;
        std::thread([&] {
            if (before) before();
            try {
                library.initialize_ttf();
                result.message = "no error";
            } catch (const GX_ERROR_EXCEPTION&) {
                result = {error_handler().last_error_code(), error_handler().last_error_message()};
            }
        }).join();
        return result;
    };
    testing::internal::CaptureStderr();
    const auto warn = [] { error_handler().raise_warning(GX_ERROR_CODES::unicode_enable_failed); };
    const struct {
        const char* what;
        std::function<void()> before;
    } one_after_another[] = {
        {"the first thread, which fails the start", nullptr},
        {"a second thread", nullptr},
        {"a thread that warned first", warn},
        {"a thread whose last error was another error", [] {
             try {
                 error_handler().raise_error(GX_ERROR_CODES::ttf_font_failed, {"x.ttf"});
             } catch (const GX_ERROR_EXCEPTION&) {
             }
         }},
    };
    for (const auto& c : one_after_another) {
        const caught got = catch_on_a_thread(c.before);
        EXPECT_EQ(got.code, 6000) << c.what;
        EXPECT_EQ(got.message, message) << c.what;
    }
    // On this thread too, after a warning.
    warn();
    const auto [code, text] = error_of([&] { library.initialize_ttf(); });
    EXPECT_EQ(code, 6000);
    EXPECT_EQ(text, message);

    // Many threads at once.
    constexpr int threads = 8;
    std::latch start(threads);
    gx_test::storm_failures failures;
    std::vector<std::thread> running;
    for (int k = 0; k < threads; ++k) {
        running.emplace_back([&, k] {
            start.arrive_and_wait();
            for (int i = 0; i < 50; ++i) {
                if ((i + k) % 3 == 0) warn();
                try {
                    library.initialize_ttf();
                    failures.add("thread " + std::to_string(k) + ": no error");
                } catch (const GX_ERROR_EXCEPTION&) {
                    if (error_handler().last_error_code() != 6000 || error_handler().last_error_message() != message) {
                        failures.add("thread " + std::to_string(k) + ": " +
                                     std::to_string(error_handler().last_error_code()) + " " +
                                     error_handler().last_error_message());
                    }
                }
            }
        });
    }
    for (std::thread& t : running) t.join();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(failures.any()) << gx_test::failure_lines(failures.list());
    EXPECT_FALSE(library.is_ttf_initialized());
    const std::string log = gx_test::read_file("error.txt");
    EXPECT_NE(log.find("Error 6000"), std::string::npos);
    EXPECT_EQ(log.find("Error 6000"), log.rfind("Error 6000")) << "written once";
}

// ---------------------------------------------------------------------------
// The storm

// A report the storm raises: the message with "%" where a tag goes (the
// thread and step, so that warnings are never counted as repeats), or, for
// a shared kind, one tag for the whole run (those are repeated on purpose).
struct report_kind {
    bool error;
    int32_t code;
    const char* message;
};

const report_kind storm_reports[] = {
    {true, 2083, "Could not set the video mode: %."},
    {true, 9003, "A 'this should never happen' error has occured in section '%'. Please notify the developers"},
    {true, 2004, "Errorcode '2004' - See gx.utility.GX_ERROR_CODES for more information"},
    {false, 3100, "Network layer error occured: '%'"},
    {false, 2212, "Failed to load image file '%'. File doesn't exist"},
    {false, 2402, "Failed to create texture. OpenGL error message is '%'"},
};

std::string filled(const char* message, const std::string& tag) {
    std::string text = message;
    const std::size_t at = text.find('%');
    if (at != std::string::npos) text.replace(at, 1, tag);
    return text;
}

// The lines a warning of one kind raised `count` times gives, in order.
std::vector<std::string> counted_lines(const std::string& line, uint64_t count) {
    std::vector<std::string> lines;
    for (uint64_t n = 1; n <= count && n < 5; ++n) lines.push_back(line);
    if (count >= 5) lines.push_back(line + " (5 times; from now on only counted)");
    for (uint64_t power = 10; power <= count; power *= 10) lines.push_back(line + " (" + std::to_string(power) + " times)");
    return lines;
}

struct storm_thread_result {
    std::map<std::string, int> reports;  // every report written in full, by its line
    std::map<std::string, uint64_t> shared_raised;  // warnings of the shared kinds, by their line
    int draws = 0;
};

// One thread of the storm. Thread 0 also uses the standard fonts, which
// belong to one thread.
void storm_thread(uint32_t seed, int k, std::chrono::steady_clock::time_point end, int max_steps,
                  const std::string& run_tag, GX_SURFACE& target, storm_thread_result& result,
                  gx_test::storm_failures& failures) {
    std::mt19937 random(seed * 7919u + static_cast<uint32_t>(k));
    auto pick = [&](uint32_t n) { return random() % n; };
    const std::string fonts[] = {vera("Vera.ttf"), vera("VeraBd.ttf"), vera("VeraIt.ttf")};
    int32_t expected_code = 0;
    std::string expected_message;
    for (int step = 0; step < max_steps && std::chrono::steady_clock::now() < end; ++step) {
        const std::string where = "seed " + std::to_string(seed) + " thread " + std::to_string(k) + " step " +
                                  std::to_string(step) + ": ";
        const std::string tag = "t" + std::to_string(k) + " s" + std::to_string(step);
        const uint32_t op = pick(16);
        bool raised = false;  // the step raised an error
        bool reported = true;  // the step reported something
        bool thrown = false;
        if (op < 6) {
            const report_kind& kind = storm_reports[pick(static_cast<uint32_t>(std::size(storm_reports)))];
            const bool shared = !kind.error && pick(3) == 0;
            const std::string message = filled(kind.message, shared ? run_tag + " shared" : tag);
            const std::string line = std::string(kind.error ? "Error " : "Warning ") + std::to_string(kind.code) + ": " + message;
            try {
                if (kind.error) {
                    error_handler().raise_error(kind.code, {shared ? run_tag + " shared" : tag});
                } else {
                    error_handler().raise_warning(kind.code, {shared ? run_tag + " shared" : tag});
                }
            } catch (const GX_ERROR_EXCEPTION& e) {
                thrown = true;
                if (std::string(e.what()) != error_text) failures.add(where + "exception text " + e.what());
            }
            raised = kind.error;
            expected_code = kind.code;
            expected_message = message;
            if (shared) {
                ++result.shared_raised[line];
            } else {
                ++result.reports[line];
            }
        } else if (op < 10) {
            // A file that is not there, or one that is not a font.
            const std::string name = pick(2) == 0 ? "missing-" + tag + ".ttf" : "words.ttf";
            try {
                GX_TTF_FONT font(name, static_cast<int32_t>(8 + pick(20)));
            } catch (const GX_ERROR_EXCEPTION& e) {
                thrown = true;
                if (std::string(e.what()) != error_text) failures.add(where + "exception text " + e.what());
            }
            raised = true;
            expected_code = 6001;
            expected_message = missing_font_message(name);
            ++result.reports["Error 6001: " + expected_message];
        } else if (op < 14) {
            // A real font, measured and drawn onto the thread's own surface.
            reported = false;
            try {
                GX_TTF_FONT font(fonts[pick(3)], static_cast<int32_t>(8 + pick(24)));
                if (font.string_width("Storm") <= 0) failures.add(where + "a real font measured nothing");
                font.draw_string("Storm " + tag, target, static_cast<int32_t>(pick(40)), static_cast<int32_t>(pick(20)));
                ++result.draws;
            } catch (const GX_ERROR_EXCEPTION&) {
                failures.add(where + "a real font failed: " + error_handler().last_error_message());
            }
        } else if (op == 14 && k == 0) {
            reported = false;
            static const int32_t styles[] = {GX_STANDARD_TTF_FONTS::normal_style, GX_STANDARD_TTF_FONTS::bold_style,
                                             GX_STANDARD_TTF_FONTS::italic_style,
                                             GX_STANDARD_TTF_FONTS::bold_italic_style};
            const auto font = standard_ttf_fonts().vera_font(static_cast<int32_t>(9 + pick(4)), styles[pick(4)]);
            if (font == nullptr || font->string_width("Storm") <= 0) failures.add(where + "a standard font measured nothing");
        } else {
            reported = false;
            error_handler().clear_last_error();
            expected_code = 0;
            expected_message.clear();
        }
        if (reported && thrown != raised) failures.add(where + (raised ? "no exception" : "an exception from a warning"));
        // Whatever the other threads raised meanwhile, this thread reads its own.
        if (error_handler().last_error_code() != expected_code || error_handler().last_error_message() != expected_message) {
            failures.add(where + "last error " + std::to_string(error_handler().last_error_code()) + " '" +
                         error_handler().last_error_message() + "', expected " + std::to_string(expected_code) + " '" +
                         expected_message + "'");
        }
    }
}

void run_error_storm(uint32_t seed, double seconds) {
    static std::atomic<int> runs{0};
    const std::string run_tag = "run " + std::to_string(runs++) + " seed " + std::to_string(seed);
    constexpr int threads = 4;
    gx_test::scoped_work_dir dir;
    gx_test::write_file("words.ttf", "this is not a font\n");
    std::vector<std::unique_ptr<GX_SURFACE>> targets;
    for (int k = 0; k < threads; ++k) targets.push_back(std::make_unique<GX_SURFACE>(new_rgb(120, 40)));
    std::vector<storm_thread_result> results(threads);
    gx_test::storm_failures failures;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(seconds));
    testing::internal::CaptureStderr();
    std::vector<std::thread> running;
    for (int k = 0; k < threads; ++k) {
        running.emplace_back(storm_thread, seed, k, end, 3000, std::cref(run_tag), std::ref(*targets[static_cast<std::size_t>(k)]),
                             std::ref(results[static_cast<std::size_t>(k)]), std::ref(failures));
    }
    for (std::thread& t : running) t.join();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(failures.any()) << gx_test::failure_lines(failures.list());

    std::map<std::string, int> expected;
    std::map<std::string, uint64_t> shared_raised;
    for (const storm_thread_result& r : results) {
        for (const auto& [line, n] : r.reports) expected[line] += n;
        for (const auto& [line, n] : r.shared_raised) shared_raised[line] += n;
    }
    std::size_t total = 0;
    for (const auto& [line, n] : expected) total += static_cast<std::size_t>(n);
    for (const auto& [line, n] : shared_raised) total += counted_lines(line, n).size();

    const parsed_reports logged = log_reports(gx_test::read_file("error.txt"));
    const parsed_reports written = stderr_reports(err);
    ASSERT_TRUE(logged.malformed.empty()) << first_of(logged.malformed);
    ASSERT_TRUE(written.malformed.empty()) << first_of(written.malformed);
    // One order for both: the reports take turns.
    EXPECT_TRUE(logged.reports == written.reports) << logged.reports.size() << " logged, " << written.reports.size()
                                                   << " on standard error";
    ASSERT_EQ(logged.reports.size(), total);
    std::map<std::string, int> found;
    std::map<std::string, std::vector<std::string>> shared_found;
    for (const std::string& report : logged.reports) {
        if (report.find(run_tag + " shared") != std::string::npos) {
            const std::size_t cut = report.find(" (");
            shared_found[cut == std::string::npos ? report : report.substr(0, cut)].push_back(report);
        } else {
            ++found[report];
        }
    }
    EXPECT_TRUE(found == expected) << found.size() << " kinds found, " << expected.size() << " expected";
    // A kind shared by the threads is counted over all of them.
    for (const auto& [line, n] : shared_raised) EXPECT_EQ(shared_found[line], counted_lines(line, n)) << line;
    EXPECT_EQ(shared_found.size(), shared_raised.size());
    for (int k = 0; k < threads; ++k) {
        if (results[static_cast<std::size_t>(k)].draws > 0) {
            EXPECT_GT(lit_count(*targets[static_cast<std::size_t>(k)], 0, 0, 120, 40), 0) << "thread " << k;
        }
    }
}

class error_storm : public graphics_test {};

TEST_F(error_storm, ThreadsRaisingErrorsAndMakingFontsKeepEveryReportWhole) {
    static const gx_test::storm_case cases[] = {
        {1, "nothing: a first mix of reports and fonts"},
        {29, "nothing: a second mix"},
    };
    gx_test::run_storm_seeds("GX_ERROR_STORM_SEED", "GX_ERROR_STORM_SECONDS", cases, 1.0, run_error_storm);
}

}  // namespace
