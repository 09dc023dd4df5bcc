// online_switch.h -- the player's choice to play online. Off, nothing leaves the device; the
// choice is kept on the device (it is no part of the save that travels between devices).
#pragma once

namespace Corvane::Runtime::Platform {

class IOnlineSwitch {
public:
    virtual ~IOnlineSwitch() = default;
    virtual bool IsOn() const = 0;
    virtual void Set(bool on) = 0;
};

}  // namespace Corvane::Runtime::Platform
