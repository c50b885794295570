#pragma once

#include "Model/Shell/PrefsEnums.h"
#include "UI/Cards/CardServices.h"

class QWidget;

namespace vanto {

class NotchContext;
class NotchModel;

// Builds the cards of the home row, each with its own service.
class CardFactory {
public:
    explicit CardFactory(CardServices& services) : m_services(services) {}

    // One card; an empty tile where its service is missing.
    QWidget* make(HomeWidget widget, NotchContext* context, NotchModel& model) const;

private:
    CardServices& m_services;
};

} // namespace vanto
