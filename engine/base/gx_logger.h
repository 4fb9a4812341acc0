// gx_logger.h: GX_LOGGER, a small levelled text logger.
//
// Each level has its own console (standard output) and file switch; a new
// logger has every output switch off and so writes nothing. A line is
// [time stamp " - "] ["warning: "] text ["\n"]; console output comes first,
// then the line is appended to file_name, which is opened and closed for
// every line. A logger owns nothing but its settings.
#pragma once

#include <string>

#include "engine/base/gx_support.h"

class GX_LOGGER {
public:
    GX_LOGGER() = default;  // make

    static constexpr const char* default_time_format = "[0]hh:[0]mi:[0]ss.ff3";

    const std::string& file_name() const { return file_name_; }
    const std::string& time_format() const { return time_format_; }
    bool warning_output_console() const { return warning_output_console_; }
    bool error_output_console() const { return error_output_console_; }
    bool debug_output_console() const { return debug_output_console_; }
    bool log_output_console() const { return log_output_console_; }
    bool warning_output_file() const { return warning_output_file_; }
    bool error_output_file() const { return error_output_file_; }
    bool debug_output_file() const { return debug_output_file_; }
    bool log_output_file() const { return log_output_file_; }
    bool output_type() const { return output_type_; }
    bool output_newline() const { return output_newline_; }
    bool output_time() const { return output_time_; }

    void set_file_name(const std::string& name) { file_name_ = name; }
    void set_time_format(const std::string& format) { time_format_ = format; }
    void set_warning_output_console(bool b) { warning_output_console_ = b; }
    void set_error_output_console(bool b) { error_output_console_ = b; }
    void set_debug_output_console(bool b) { debug_output_console_ = b; }
    void set_log_output_console(bool b) { log_output_console_ = b; }
    void set_warning_output_file(bool b) { warning_output_file_ = b; }
    void set_error_output_file(bool b) { error_output_file_ = b; }
    void set_debug_output_file(bool b) { debug_output_file_ = b; }
    void set_log_output_file(bool b) { log_output_file_ = b; }
    void set_output_type(bool b) { output_type_ = b; }
    void set_output_newline(bool b) { output_newline_ = b; }
    void set_output_time(bool b) { output_time_ = b; }

    // The current time of day in time_format plus " - " when output_time is on, else "".
    std::string time_prefix() const;
    // Appends to file_name; nothing when it is unset or cannot be opened.
    void append_to_file(const std::string& text) const;
    void warning(const std::string& text) const;

    // Formats a time with the codes "[0]hh", "[0]mi", "[0]ss" (two digits),
    // "hh", "mi", "ss" (no padding) and "ff1".."ff3" (fraction digits); all
    // other characters stand as they are.
    static std::string format_time(const std::string& format, const GX_LOCAL_TIME& t);

private:
    std::string file_name_;
    std::string time_format_ = default_time_format;
    bool warning_output_console_ = false;
    bool error_output_console_ = false;
    bool debug_output_console_ = false;
    bool log_output_console_ = false;
    bool warning_output_file_ = false;
    bool error_output_file_ = false;
    bool debug_output_file_ = false;
    bool log_output_file_ = false;
    bool output_type_ = true;
    bool output_newline_ = true;
    bool output_time_ = false;
};
