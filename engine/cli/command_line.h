// command_line.h -- flags, options and subcommands of one program, with its --help. CLI11
// does the work in the .cpp, so a main.cpp that declares flags does not compile CLI11.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::cli {

// One declared flag or option; refine it in place (checks, arity, name in --help).
class Option {
public:
    Option& NonNegative();
    Option& Positive();
    Option& Range(int min, int max);
    Option& ExistingFile();
    Option& ExistingDirectory();
    Option& OneOf(const std::vector<std::string>& values);
    Option& OneOf(const std::vector<int>& values);
    // Values taken per use (a list option takes any number by default).
    Option& Expected(int count);
    Option& TypeName(const std::string& name);
    Option& Required();

    // Times it was given on the command line.
    std::size_t Count() const;

private:
    friend class CommandLine;
    explicit Option(void* option) : _option(option) {}
    void* _option;  // the parser's option, owned by its command line
};

// What ParseArgs found; the message is the help text or the parser's error.
struct ParseOutcome {
    enum class Kind { Parsed, Help, Error };
    Kind kind = Kind::Parsed;
    std::string message;
};

class CommandLine {
public:
    explicit CommandLine(const std::string& description, const std::string& name = {});
    CommandLine(CommandLine&&) noexcept;
    CommandLine& operator=(CommandLine&&) noexcept;
    ~CommandLine();

    // Off: "/flag" is a positional argument, not a flag.
    CommandLine& AllowWindowsStyleOptions(bool allow);
    CommandLine& RequireSubcommands(int count);

    // Flags and options write into the caller's variable, which must outlive the parse.
    // "-o,--out" names a short and a long form; a name without dashes is positional.
    Option& AddFlag(const std::string& name, bool& value, const std::string& help);
    Option& AddOption(const std::string& name, int& value, const std::string& help);
    Option& AddOption(const std::string& name, std::uint32_t& value, const std::string& help);
    Option& AddOption(const std::string& name, float& value, const std::string& help);
    Option& AddOption(const std::string& name, std::string& value, const std::string& help);
    Option& AddOption(const std::string& name, std::filesystem::path& value,
                      const std::string& help);
    Option& AddOption(const std::string& name, std::vector<std::string>& values,
                      const std::string& help);
    Option& AddOption(const std::string& name, std::vector<int>& values, const std::string& help);

    // Owned by this command line.
    CommandLine& AddSubcommand(const std::string& name, const std::string& description);
    // For a subcommand: it was named on the command line.
    bool Parsed() const;

    // For a main(): prints help or the error as CLI11 does and returns the exit code to end
    // with; nothing when the program should go on.
    std::optional<int> Parse(int argc, const char* const* argv);
    // Arguments in reverse order, without the program name; prints nothing.
    ParseOutcome ParseArgs(std::vector<std::string> reversedArgs);
    std::string Help() const;

private:
    struct Impl;
    explicit CommandLine(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::cli
