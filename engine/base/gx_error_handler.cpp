/*
 * Reports errors and warnings through a code-to-text table, fills placeholders, and serialises
 * every write to standard error and the log behind one shared turn. Each report first records its
 * code and message in the calling thread's own map, keyed by the handler's serial, and only then
 * writes under the turn; errors then throw. Warnings are counted per code and message under that
 * same turn, and the count decides whether a line is written. A thread-local flag lets reports
 * made during the last static destructors fall back to a record kept on the handler.
 */
#include "engine/base/gx_error_handler.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace GX_ERROR_MESSAGES {

// Built on first call by the lambda that initialises the function-local static; the language runs
// that initialisation once even if several threads call first, and afterwards the table is only
// read, so no lock is needed.
const std::unordered_map<int32_t, std::string>& messages() {
    static const std::unordered_map<int32_t, std::string> table = [] {
        // The 100 is only an initial bucket count, not a limit on entries.
        std::unordered_map<int32_t, std::string> m(100);
        // Code 0's text is the fallback for every code without an entry, because error_message
        // reads table.at(0), so this entry must stay. {0} stands for the code, {1} onward for the
        // arguments in order.
        m[0] = "Errorcode '{0}' - See gx.utility.GX_ERROR_CODES for more information";
        m[2000] = "Failed to toggle fullscreen mode";
        m[2001] = "Unable to toggle fullscreen on current operating system (only X11 Display server is supported)";
        m[2007] = "Failed to blit surface";
        m[2008] = "Failed to lock surface";
        m[2013] = "Failed to set alpha value of surface to '{1}'";
        m[2014] = "Failed to enable alpha transparency of surface";
        m[2015] = "Failed to disable alpha transparency of surface";
        m[2016] = "Failed to enable per pixel alpha of surface";
        m[2017] = "Failed to disable transparent colorkey of surface";
        m[2018] = "Failed to set transparent colorkey of surface to '{1}'";
        m[2019] = "Failed to apply rotozoom on surface with x factor '{1}', y factor '{2}' and rotation angle '{3}'";
        m[2020] = "Failed to blit surface part";
        m[2021] = "Failed to create cursor";
        m[2022] = "Failed to save surface to file (\"{1}\")";
        m[2081] = "Requested video mode not supported. (width={1} / height={2} / bpp={3} / flags={4})";
        m[2082] = "Failed to initialise screen";
        m[2083] = "Could not set the video mode: {1}.";
        m[2201] = "Failed to create empty bitmap of dimension ({1}/{2})";
        m[2202] = "Failed to create empty bitmap of dimension ({1}/{2}) with alpha transparency";
        m[2203] = "Failed to create empty OpenGL bitmap of dimension ({1}/{2})";
        m[2204] = "Failed to create bitmap from surface part - surface position ({1}/{2}) - part dimension ({3}/{4})";
        m[2205] = "Failed to create zoomed bitmap with zoom factor '{1}'";
        m[2206] = "Failed to create stretched bitmap with x factor '{1}' and y factor '{2}'";
        m[2207] = "Failed to create rotated bitmap with angle '{1}'";
        m[2208] = "Failed to create transformed bitmap with x factor '{1}', y factor '{2}' and rotation angle '{3}'";
        m[2209] = "Failed to create empty surface of dimension ({1}/{2})";
        m[2210] = "Failed to create empty surface of dimension ({1}/{2}) with alpha transparency";
        m[2211] = "Failed to load image file '{1}'. File format not supported";
        m[2212] = "Failed to load image file '{1}'. File doesn't exist";
        m[2401] = "Failed to create mipmap texture. OpenGL error message is '{1}'";
        m[2402] = "Failed to create texture. OpenGL error message is '{1}'";
        m[3020] = "Failed to open udp socket on port '{1}'. Port is probably taken";
        m[3100] = "Network layer error occured: '{1}'";
        m[3101] = "Failed to open tcp server socket on port '{1}'. Port is probably taken";
        m[3102] = "Failed to send data on tcp to address '{1}'";
        m[3200] = "Missing object with ID: '{1}'";
        m[6000] = "Failed to initialise TTF system";
        m[6001] = "Failed to load TTF font file '{1}'";
        m[6002] = "Failed to load bitmap font file '{1}'";
        m[6500] = "Failed to enable unicode characters of keyboard events";
        m[6501] = "Failed to disable unicode characters of keyboard events";
        m[6502] = "Failed to enable repeating keyboard events (delay: {1} / interval: {2})";
        m[6503] = "Failed to disable repeating keyboard events";
        m[7001] = "Unable to show combobox list selection because running scene is void";
        m[7002] = "Unable to show combobox list selection because running scene is no GX_COMPONENT_SCENE";
        m[7003] = "Unable to hide combobox list selection because running scene is void";
        m[7004] = "Unable to hide combobox list selection because running scene is no GX_COMPONENT_SCENE";
        m[7005] = "Unable to show window because running scene is void";
        m[7006] = "Unable to show window because running scene is no GX_COMPONENT_SCENE";
        m[8001] = "Failed to load movie file '{1}'. File is no movie file or codec isn't supported";
        m[8002] = "Failed to load movie file '{1}'. File is not a valid {2} movie file";
        m[8003] = "Failed to load movie file '{1}'. File doesn't exist";
        m[9000] = "Unknown event of type '{1}' occured in event loop";
        m[9001] = "A user event of type '{1}' occured which is a network event. But network is disabled";
        m[9003] = "A 'this should never happen' error has occured in section '{1}'. Please notify the developers";
        m[10001] = "Failed to load text file '{1}'. File doesn't exist";
        m[10002] = "Failed to read from file '{1}'. File not readable";
        m[11001] = "Unable to initialize GLEW: '{1}'";
        m[11011] = "Unable to initialize GLSL Shaders: '{1}'";
        m[11012] = "Unable to compile a GLSL Shader: '{1}'";
        m[11013] = "Unable to link a GLSL Shader: '{1}'";
        m[11021] = "Unable to initialize a framebuffer object: '{1}'";
        m[11031] = "Unable to initialize a vertexbuffer object: '{1}'";
        m[12000] = "Gx3d error: '{1}'";
        m[12010] = "Gx3d light error: '{1}'";
        m[12020] = "Gx3d identified error: '{1}'";
        m[12030] = "Gx3d resource factory error: '{1}'";
        m[12031] = "Gx3d mesh factory error: '{1}'";
        m[12032] = "Gx3d material factory error: '{1}'";
        m[12040] = "Gx3d resource error: '{1}'";
        m[12041] = "Gx3d texture error: '{1}'";
        return m;
    }();
    return table;
}

}  // namespace GX_ERROR_MESSAGES

namespace {

// Replaces every occurrence of `placeholder`, scanning left to right and
// continuing after each inserted text.
void replace_all(std::string& text, const std::string& placeholder, const std::string& value) {
    std::size_t at = text.find(placeholder);
    while (at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
        // Searching resumes after the inserted value, so a value that contains the placeholder is
        // not expanded again and the loop ends: replacing "{1}" by "{1}{1}" in "a{1}" gives
        // "a{1}{1}" and stops.
        at = text.find(placeholder, at + value.size());
    }
}

// The reports of every handler take turns: handlers share "error.txt" and
// standard error, and a report's counting, separator and writing must not
// interleave with another's.
std::mutex& reports_turn() {
    // A function-local static, so the mutex is constructed on first call whatever order other
    // files' statics start in.
    static std::mutex mutex;
    return mutex;
}

// fetch_add gives each handler a distinct serial even when handlers are made on several threads at
// once; 0 is never handed out.
std::atomic<uint64_t> next_handler_serial{1};

}  // namespace

GX_ERROR_EXCEPTION::GX_ERROR_EXCEPTION()
    : std::runtime_error(std::string("\nError occurred, please consult ") +
                         GX_ERROR_HANDLER::error_log_file_name + " for a trace.\n") {}

// A new serial: no thread has a last report to this handler yet.
GX_ERROR_HANDLER::GX_ERROR_HANDLER() : serial_(next_handler_serial.fetch_add(1)) {}

GX_ERROR_HANDLER::~GX_ERROR_HANDLER() {
    // Other threads' records of it are dropped when those threads end.
    if (auto* reports = reports_of_this_thread()) reports->erase(serial_);
}

std::unordered_map<uint64_t, GX_ERROR_HANDLER::last_report>* GX_ERROR_HANDLER::reports_of_this_thread() {
    // A static destructor may still report after the main thread's own
    // storage has ended; the flag (trivially destroyed) tells it so.
    thread_local bool ended = false;
    struct reports {
        std::unordered_map<uint64_t, last_report> of_handler;
        ~reports() { ended = true; }
    };
    // Checked before own is named, because naming own after its destructor ran would reach a
    // destroyed map; callers then fall back to late_report_.
    if (ended) return nullptr;
    thread_local reports own;
    return &own.of_handler;
}

GX_ERROR_HANDLER::last_report& GX_ERROR_HANDLER::own_last_report() const {
    auto* reports = reports_of_this_thread();
    // operator[] inserts a {0, ""} record on a thread's first access, which is why last_error_code
    // reads 0 before any report; the method is const yet may add that record or hand out the
    // mutable late_report_.
    return reports != nullptr ? (*reports)[serial_] : late_report_;
}

void GX_ERROR_HANDLER::remember(int32_t code, const std::string& message) {
    last_report& own = own_last_report();
    own.code = code;
    own.message = message;
}

// Code 0 and an empty message, the same state as a thread that never reported.
void GX_ERROR_HANDLER::clear_last_error() { remember(0, ""); }

std::string GX_ERROR_HANDLER::error_message(int32_t code, const GX_ERROR_ARGUMENTS& arguments) const {
    const auto& table = GX_ERROR_MESSAGES::messages();
    auto entry = table.find(code);
    // An unknown code takes entry 0's text, so code 1234 becomes "Errorcode '1234' - See ..." once
    // {0} is filled.
    std::string text = entry != table.end() ? entry->second : table.at(0);
    replace_all(text, "{0}", std::to_string(code));
    // Argument i fills placeholder {i+1}: code 2013 with argument 128 ends "to '128'". Arguments
    // without a placeholder are dropped, and placeholders without an argument stay in the text as
    // written.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        replace_all(text, "{" + std::to_string(i + 1) + "}", arguments[i].text());
    }
    return text;
}

void GX_ERROR_HANDLER::raise_error(int32_t code, const GX_ERROR_ARGUMENTS& arguments) {
    // Message and last report are set before the turn is taken, so a catcher on this thread reads
    // this error; the block below frees the turn before the throw.
    const std::string message = error_message(code, arguments);
    remember(code, message);
    {
        const std::lock_guard<std::mutex> turn(reports_turn());
        report("\nError " + std::to_string(code) + ": " + message);
    }
    throw GX_ERROR_EXCEPTION();
}

void GX_ERROR_HANDLER::raise_error_again(int32_t code, const std::string& message) {
    // Nothing is written and the turn is not taken: the first raise of this error already wrote
    // it.
    remember(code, message);
    throw GX_ERROR_EXCEPTION();
}

void GX_ERROR_HANDLER::raise_warning(int32_t code, const GX_ERROR_ARGUMENTS& arguments) {
    const std::string message = error_message(code, arguments);
    // Remembered even when the count below suppresses the line.
    remember(code, message);
    std::string line = "Warning " + std::to_string(code) + ": " + message;
    const std::lock_guard<std::mutex> turn(reports_turn());
    // The key joins code and filled message, so one code with different arguments counts as
    // separate kinds; counting under the turn gives all threads one total.
    const uint64_t count = ++warning_counts_[std::to_string(code) + ":" + message];
    // With 5 written in full, counts 1 to 5 are written and the fifth carries the notice.
    if (count == repeated_warnings_written) {
        line += " (" + std::to_string(count) + " times; from now on only counted)";
    } else if (count > repeated_warnings_written) {
        // Finds the smallest power of ten not below count: count 37 gives 100, which differs, so
        // nothing is written; count 100 matches and is written as "(100 times)".
        uint64_t power = 10;
        while (power < count) power *= 10;
        if (power != count) return;
        line += " (" + std::to_string(count) + " times)";
    }
    report(line);
}

void GX_ERROR_HANDLER::report(const std::string& line) {
    // is_verbose_ is const and initialised true, so every report also reaches standard error.
    if (is_verbose_) {
        // One write, so that the line reaches standard error whole.
        std::cerr << line + '\n' << std::flush;
    }
    write_log_entry(line, true);
}

void GX_ERROR_HANDLER::log_entry(const std::string& text, bool with_time) {
    // report and write_log_entry expect the caller to hold the turn; std::mutex is not recursive,
    // so code holding the turn must not call log_entry or the thread blocks on itself.
    const std::lock_guard<std::mutex> turn(reports_turn());
    write_log_entry(text, with_time);
}

void GX_ERROR_HANDLER::write_log_entry(const std::string& text, bool with_time) {
    if (!is_log_prepared_) {
        // Set before the first write, so each handler decides on the separator once, even if that
        // write fails.
        is_log_prepared_ = true;
        // The separator marks a new run in an existing log, never in a new file.
        if (gx_is_plain_file(error_log_file_name)) {
            gx_append_to_file(error_log_file_name, "------\n");
        } else {
            gx_append_to_file(error_log_file_name, "");
        }
    }
    std::string entry = with_time ? time_stamp(gx_local_time_now()) + " - " + text : text;
    entry += '\n';
    gx_append_to_file(error_log_file_name, entry);  // an unopenable log drops the entry
}

std::string GX_ERROR_HANDLER::time_stamp(const GX_LOCAL_TIME& t) {
    char buffer[64];
    // A leap second of 60 is shown as 59, keeping the field within 00 to 59.
    const int second = t.second > 59 ? 59 : t.second;
    int n = std::snprintf(buffer, sizeof buffer, "%d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day,
                          t.hour, t.minute, second);
    // Milliseconds appear only when nonzero, so 45 ms gives ".045" and 0 ms the short form; n > 0
    // skips the suffix if the first format failed.
    if (t.millisecond != 0 && n > 0) {
        std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), ".%03d", t.millisecond);
    }
    return buffer;
}

GX_ERROR_HANDLER& error_handler() {
    // Made on the first call, once even across threads, and destroyed with the other statics at
    // program exit.
    static GX_ERROR_HANDLER handler;
    return handler;
}

void gx_require_object(const void* object, const char* owner, const char* operation, const char* what) {
    // Returns only for a non-null object; otherwise raise_error throws, so the caller never goes
    // on with null. The built text fills placeholder {1} of code 9003.
    if (object != nullptr) return;
    error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                {std::string(owner) + "." + operation + ": no " + what});
}
