// command_line.cpp -- the command line over CLI11; the only unit that compiles it.
#include "engine/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <deque>

namespace engine::cli {
namespace {

// Wraps CLI11 so that callers declare options bound to their own variables and then parse. Option
// keeps its CLI11 option as a void pointer, which Raw casts back, and its methods return the same
// Option for chaining. Each Add call registers a variable by reference, and parsing writes to it,
// so those variables must outlive the parse. Options and subcommands must be declared before Parse
// or ParseArgs runs.
CLI::Option& Raw(void* option) {
    return *static_cast<CLI::Option*>(option);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Options

Option& Option::NonNegative() {
    // Checks run during parsing, so a bad value shows up as a parse error, not here. Zero passes
    // this one but fails Positive.
    Raw(_option).check(CLI::NonNegativeNumber);
    return *this;
}

Option& Option::Positive() {
    Raw(_option).check(CLI::PositiveNumber);
    return *this;
}

Option& Option::Range(int min, int max) {
    // Both ends are allowed: Range(1, 4) accepts 1 and 4.
    Raw(_option).check(CLI::Range(min, max));
    return *this;
}

Option& Option::ExistingFile() {
    Raw(_option).check(CLI::ExistingFile);
    return *this;
}

Option& Option::ExistingDirectory() {
    Raw(_option).check(CLI::ExistingDirectory);
    return *this;
}

Option& Option::OneOf(const std::vector<std::string>& values) {
    // The match is exact, so "Fast" fails against a list holding "fast".
    Raw(_option).check(CLI::IsMember(values));
    return *this;
}

Option& Option::OneOf(const std::vector<int>& values) {
    Raw(_option).check(CLI::IsMember(values));
    return *this;
}

Option& Option::Expected(int count) {
    Raw(_option).expected(count);
    return *this;
}

Option& Option::TypeName(const std::string& name) {
    Raw(_option).type_name(name);
    return *this;
}

Option& Option::Required() {
    Raw(_option).required();
    return *this;
}

std::size_t Option::Count() const {
    // Zero means the option was not given, which tells a default from the same value typed by the
    // user.
    return Raw(_option).count();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Command lines

struct CommandLine::Impl {
    std::unique_ptr<CLI::App> owned;  // the program's; empty for a subcommand
    CLI::App* app = nullptr;
    std::deque<Option> options;  // a deque, so handed-out references stay valid
    std::deque<CommandLine> subcommands;

    Option& Keep(CLI::Option* option) {
        options.push_back(Option(option));
        return options.back();
    }
};

CommandLine::CommandLine(const std::string& description, const std::string& name)
    : _impl(std::make_unique<Impl>()) {
    _impl->owned = std::make_unique<CLI::App>(description, name);
    _impl->app = _impl->owned.get();
}

CommandLine::CommandLine(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Moving hands over only the Impl pointer, so references to its options and subcommands stay
// valid. These members are defaulted here because destroying a unique_ptr needs the complete Impl.
CommandLine::CommandLine(CommandLine&&) noexcept = default;
CommandLine& CommandLine::operator=(CommandLine&&) noexcept = default;
CommandLine::~CommandLine() = default;

CommandLine& CommandLine::AllowWindowsStyleOptions(bool allow) {
    _impl->app->allow_windows_style_options(allow);
    return *this;
}

CommandLine& CommandLine::RequireSubcommands(int count) {
    _impl->app->require_subcommand(count);
    return *this;
}

Option& CommandLine::AddFlag(const std::string& name, bool& value, const std::string& help) {
    return _impl->Keep(_impl->app->add_flag(name, value, help));
}

Option& CommandLine::AddOption(const std::string& name, int& value, const std::string& help) {
    return _impl->Keep(_impl->app->add_option(name, value, help));
}

Option& CommandLine::AddOption(const std::string& name, std::uint32_t& value,
                               const std::string& help) {
    return _impl->Keep(_impl->app->add_option(name, value, help));
}

Option& CommandLine::AddOption(const std::string& name, float& value, const std::string& help) {
    return _impl->Keep(_impl->app->add_option(name, value, help));
}

Option& CommandLine::AddOption(const std::string& name, std::string& value,
                               const std::string& help) {
    return _impl->Keep(_impl->app->add_option(name, value, help));
}

Option& CommandLine::AddOption(const std::string& name, std::filesystem::path& value,
                               const std::string& help) {
    return _impl->Keep(_impl->app->add_option(name, value, help));
}

Option& CommandLine::AddOption(const std::string& name, std::vector<std::string>& values,
                               const std::string& help) {
    return _impl->Keep(_impl->app->add_option(name, values, help));
}

Option& CommandLine::AddOption(const std::string& name, std::vector<int>& values,
                               const std::string& help) {
    return _impl->Keep(_impl->app->add_option(name, values, help));
}

CommandLine& CommandLine::AddSubcommand(const std::string& name, const std::string& description) {
    auto impl = std::make_unique<Impl>();
    // The parent's CLI::App owns the new one and this wrapper only borrows it, so `owned` stays
    // empty and the parent must outlive any use of the subcommand.
    impl->app = _impl->app->add_subcommand(name, description);
    _impl->subcommands.push_back(CommandLine(std::move(impl)));
    // The deque keeps this reference valid when more subcommands are added.
    return _impl->subcommands.back();
}

bool CommandLine::Parsed() const {
    return _impl->app->parsed();
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
    try {
        _impl->app->parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a help request as a ParseError too. exit prints the help or the error and
        // returns the exit code, 0 for help, so callers must test for a value rather than for
        // nonzero.
        return _impl->app->exit(e);
    }
    return std::nullopt;
}

ParseOutcome CommandLine::ParseArgs(std::vector<std::string> reversedArgs) {
    try {
        // This CLI11 overload takes arguments from the back of the vector, so "--size 3" must
        // arrive as {"3", "--size"}, without the program name.
        _impl->app->parse(reversedArgs);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it is caught first; in the other order help
        // would come back as an Error.
        return {ParseOutcome::Kind::Help, _impl->app->help()};
    } catch (const CLI::ParseError& e) {
        return {ParseOutcome::Kind::Error, e.what()};
    }
    return {};
}

std::string CommandLine::Help() const {
    return _impl->app->help();
}

}  // namespace engine::cli
