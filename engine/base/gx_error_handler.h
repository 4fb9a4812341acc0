// gx_error_handler.h: the engine's one error and warning reporter.
//
// Every failure of the libraries below the engine, and every state that must
// not occur, is reported here by a numeric code and a list of arguments.
// raise_error writes the message to standard error and to "error.txt" and then
// throws GX_ERROR_EXCEPTION, which nothing in the engine catches: an error ends
// the program. raise_warning reports and logs the same way and returns.
//
// Repeated warnings of one kind (the same code and message) are written in
// full the first few times only (repeated_warnings_written); after that one
// of them is written, with its count, each time the count reaches a power of
// ten (10, 100, 1000 ...), so that something that fails over and over (a
// flood of refused network clients, a blit failing every frame) cannot grow
// standard error and "error.txt" without bound. last_error_code and
// last_error_message follow every warning all the same.
//
// The program's handler is reached through error_handler(); it is created on
// first use and lives to the end of the run. Each handler keeps its own record
// of whether it has touched the log file yet (the "------" separator is written
// at most once per handler).
//
// Threads: a handler may be used from any thread, several at once (fonts are
// made on separate threads, gx_ttf_font.h, and report their errors here).
// - last_error_code and last_error_message are the calling thread's own: the
//   last report raised (or clear_last_error called) on that thread, 0 and ""
//   before the first. A thread that catches an error reads its own error,
//   never one that another thread raised meanwhile; the reference
//   last_error_message gives stays valid until that thread's next report to
//   the handler. A program on one thread sees what it always did.
// - The reports of all handlers take turns (log_entry too): each report's
//   line on standard error and its entry in "error.txt" are written whole,
//   in the same order in both; a handler's separator comes once, before its
//   first entry; and the warnings of one kind are counted together over all
//   threads.
// - error_message, is_verbose (nothing changes it) and the message table
//   (filled once, on first use, then only read) need no turns.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/gx_support.h"

// The engine's error codes (the integers of the message table and the codes
// other classes raise).
namespace GX_ERROR_CODES {
constexpr int32_t generic = 0;
constexpr int32_t sdl_init_failed = 100;
constexpr int32_t event_queue_init_failed = 102;
constexpr int32_t blit_failed = 2007;
constexpr int32_t lock_failed = 2008;
constexpr int32_t set_alpha_failed = 2013;
constexpr int32_t disable_alpha_failed = 2015;
constexpr int32_t disable_colorkey_failed = 2017;
constexpr int32_t set_colorkey_failed = 2018;
constexpr int32_t blit_part_failed = 2020;
constexpr int32_t video_mode_not_supported = 2081;
constexpr int32_t screen_init_failed = 2082;
constexpr int32_t set_video_mode_failed = 2083;
constexpr int32_t empty_bitmap_failed = 2201;
constexpr int32_t empty_opengl_bitmap_failed = 2203;
constexpr int32_t bitmap_from_part_failed = 2204;
constexpr int32_t stretched_bitmap_failed = 2206;
constexpr int32_t empty_alpha_surface_failed = 2210;
constexpr int32_t image_format_not_supported = 2211;
constexpr int32_t image_file_missing = 2212;
constexpr int32_t texture_failed = 2402;
constexpr int32_t udp_socket_open_failed = 3020;
constexpr int32_t network_layer_error = 3100;
constexpr int32_t tcp_server_socket_open_failed = 3101;
constexpr int32_t ttf_init_failed = 6000;
constexpr int32_t ttf_font_failed = 6001;
constexpr int32_t bitmap_font_failed = 6002;
constexpr int32_t unicode_enable_failed = 6500;
constexpr int32_t combobox_show_no_scene = 7001;
constexpr int32_t combobox_show_not_component_scene = 7002;
constexpr int32_t combobox_hide_no_scene = 7003;
constexpr int32_t combobox_hide_not_component_scene = 7004;
constexpr int32_t window_scene_not_component_scene = 7006;
constexpr int32_t window_scene_void = 7005;
constexpr int32_t unknown_event = 9000;
constexpr int32_t should_never_happen = 9003;
constexpr int32_t text_file_missing = 10001;
constexpr int32_t text_file_unreadable = 10002;
constexpr int32_t glew_init_failed = 11001;
// Drawing failures of the surfaces (warnings with the generic text).
constexpr int32_t flip_failed = 2002;
constexpr int32_t draw_rectangle_failed = 2003;
constexpr int32_t draw_box_failed = 2004;
constexpr int32_t fill_polygon_failed = 2006;
constexpr int32_t put_pixel_failed = 2009;
constexpr int32_t draw_line_failed = 2010;
constexpr int32_t draw_circle_failed = 2011;
constexpr int32_t fill_circle_failed = 2012;
}  // namespace GX_ERROR_CODES

// The message table: code -> text, 72 entries, created on first use.
namespace GX_ERROR_MESSAGES {
const std::unordered_map<int32_t, std::string>& messages();
}

// One argument of a report, kept as its text form: integers in decimal,
// doubles with "%.17g", strings as they are, booleans "True"/"False", and
// objects (or pointers to them) by their own out().
class GX_ERROR_ARGUMENT {
public:
    GX_ERROR_ARGUMENT(const std::string& s) : text_(s) {}
    GX_ERROR_ARGUMENT(const char* s) : text_(s != nullptr ? s : "") {}
    GX_ERROR_ARGUMENT(bool b) : text_(gx_out_boolean(b)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    GX_ERROR_ARGUMENT(T v) : text_(std::to_string(v)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    GX_ERROR_ARGUMENT(T v) : text_(gx_out_double(static_cast<double>(v))) {}
    template <class T, class = decltype(std::declval<const T&>().out())>
    GX_ERROR_ARGUMENT(const T& object) : text_(object.out()) {}
    template <class T, class = decltype(std::declval<const T&>().out())>
    GX_ERROR_ARGUMENT(const std::shared_ptr<T>& object) : text_(object ? object->out() : "Void") {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

using GX_ERROR_ARGUMENTS = std::vector<GX_ERROR_ARGUMENT>;

// The exception an error raises. Its text points the user at the log.
class GX_ERROR_EXCEPTION : public std::runtime_error {
public:
    GX_ERROR_EXCEPTION();
};

class GX_ERROR_HANDLER {
public:
    GX_ERROR_HANDLER();  // make: verbose, no last error
    ~GX_ERROR_HANDLER();
    GX_ERROR_HANDLER(const GX_ERROR_HANDLER&) = delete;
    GX_ERROR_HANDLER& operator=(const GX_ERROR_HANDLER&) = delete;

    static constexpr const char* error_log_file_name = "error.txt";
    // How many warnings of one kind are written in full.
    static constexpr uint64_t repeated_warnings_written = 5;

    // The calling thread's last report (see Threads above).
    const std::string& last_error_message() const { return own_last_report().message; }
    bool is_verbose() const { return is_verbose_; }
    int32_t last_error_code() const { return own_last_report().code; }

    // Clears the calling thread's last report.
    void clear_last_error();

    // The message of a code with its placeholders filled in.
    std::string error_message(int32_t code, const GX_ERROR_ARGUMENTS& arguments = {}) const;

    // Reports, logs and throws GX_ERROR_EXCEPTION.
    [[noreturn]] void raise_error(int32_t code, const GX_ERROR_ARGUMENTS& arguments = {});
    // Reports and logs; the caller goes on.
    void raise_warning(int32_t code, const GX_ERROR_ARGUMENTS& arguments = {});
    // An error reported once and kept (a failed start that every later call
    // raises again): the calling thread's last report becomes that code and
    // message, and GX_ERROR_EXCEPTION is thrown; nothing is written again.
    [[noreturn]] void raise_error_again(int32_t code, const std::string& message);

    // Appends one entry to "error.txt" in the working directory (in turn
    // with the reports).
    void log_entry(const std::string& text, bool with_time);

    // The stamp of a log entry: "2026/01/05 09:03:07" or "2026/01/05 09:03:07.045".
    static std::string time_stamp(const GX_LOCAL_TIME& t);

private:
    struct last_report {
        int32_t code = 0;
        std::string message;
    };
    // Each thread's last reports, one per handler it has reported to; null
    // once the thread's own storage has ended (the program's last static
    // destructors).
    static std::unordered_map<uint64_t, last_report>* reports_of_this_thread();
    last_report& own_last_report() const;
    void remember(int32_t code, const std::string& message);
    // Writes a report's line to standard error and the log; the caller
    // holds the reports' turn.
    void report(const std::string& line);
    void write_log_entry(const std::string& text, bool with_time);

    const uint64_t serial_;  // tells this handler's reports from another's on a thread
    const bool is_verbose_ = true;
    // The last report once the thread's own storage has ended.
    mutable last_report late_report_;
    // Guarded by the reports' turn:
    bool is_log_prepared_ = false;
    // How often each kind of warning ("code:message") has been raised.
    std::unordered_map<std::string, uint64_t> warning_counts_;
};

// The program's one error handler, created on first use.
GX_ERROR_HANDLER& error_handler();

// Error should_never_happen with "<owner>.<operation>: no <what>" when object
// is null: an object handed in missing would otherwise fail far from the call
// that handed it in.
void gx_require_object(const void* object, const char* owner, const char* operation, const char* what);
