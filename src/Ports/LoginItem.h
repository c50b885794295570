#pragma once

#include <string>

namespace vanto {

// Starting the application when the user logs in. Failure: register/unregister answer false with
// a description of the error.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    virtual bool isRegistered() = 0;
    virtual bool setRegistered(bool on, std::string& error) = 0;
};

} // namespace vanto
