// process_memory.h -- the process's resident memory as the kernel counts it, for the benches'
// counters: now (VmRSS) and its peak so far (VmHWM), in megabytes; 0 where /proc is missing.
#pragma once

#include <fstream>
#include <string>

namespace Ombrel::App::Bench {

inline double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;  // kB
    return 0.0;
}

inline double ResidentMegabytes() {
    return StatusMegabytes("VmRSS");
}
inline double PeakResidentMegabytes() {
    return StatusMegabytes("VmHWM");
}
// Starts the peak again from the memory held now, so each run reports its own.
inline void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace Ombrel::App::Bench
