#pragma once

#include <string>

#include "Ports/LoginItem.h"

namespace vanto {

// An XDG autostart entry ($XDG_CONFIG_HOME/autostart/vanto.desktop) that starts `program`.
class LoginItemAutostart final : public LoginItem {
public:
    explicit LoginItemAutostart(std::string program);
    bool isRegistered() override;
    bool setRegistered(bool on, std::string& error) override;

    std::string path() const;
    // One argument of an Exec line, quoted and escaped as desktop entries require.
    static std::string execArgument(const std::string& arg);

private:
    std::string m_program;
};

} // namespace vanto
