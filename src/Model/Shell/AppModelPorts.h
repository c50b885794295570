#pragma once

#include <optional>
#include <string>

#include "Model/Services/MediaController.h"
#include "Model/Services/ShelfModel.h"
#include "Model/Shell/AppModel.h"

namespace vanto {

class AudioDevices;
class Backlight;
class Camera;
class CommandRunner;
class ConsentAlert;
class CredentialStore;
class EventStore;
class Http;
class KeyTap;
class PowerAssertions;
class PowerSources;
class SystemSound;

// The platform facilities the services are made with, one member per port. Every one must be
// set: the composition root hands in a backend for each (one that reports itself unavailable
// where this machine has none), tests the fakes of tests/fakes/FakeHubPorts.h or their own.
struct AppModel::Ports {
    // Now playing; the adapter program where it is installed.
    ProcessLauncher* processes = nullptr;
    Applications* applications = nullptr;
    ImageCodec* images = nullptr;
    PlayerScripting* players = nullptr;
    SleepEvents* sleep = nullptr;
    std::optional<MediaController::AdapterPaths> adapter;
    // Battery, volume and output devices, brightness (with the keys it watches).
    PowerSources* power = nullptr;
    AudioDevices* audio = nullptr;
    Backlight* backlight = nullptr;
    vanto::KeyTap* keys = nullptr;
    // The camera mirror.
    Camera* camera = nullptr;
    // Where the shelf is kept: the default place when unset; an empty path keeps it nowhere, so
    // nothing is read or written.
    std::optional<std::string> shelfFile;
    // The shelf's clipboard, alert sound and PNG conversion.
    Pasteboard* pasteboard = nullptr;
    SystemBeep* beep = nullptr;
    PngConverter* pngConverter = nullptr;
    // What acting on shelved items asks of the desktop (pictures, the file manager, opening,
    // sharing, dragging out); unset ones are unavailable. Its panel closing is the hub's own.
    ShelfModel::Desktop shelfDesktop;
    // The timer's finishing sound.
    SystemSound* sound = nullptr;
    // Keep-awake and lid-closed mode (with the power sources above).
    PowerAssertions* powerAssertions = nullptr;
    CommandRunner* commands = nullptr;
    ConsentAlert* consentAlert = nullptr;
    // AI usage: the AI tool's sign-ins and web requests.
    CredentialStore* credentials = nullptr;
    Http* http = nullptr;
    // Calendar and reminders: each service keeps its own connection to the event store.
    EventStore* calendarStore = nullptr;
    EventStore* remindersStore = nullptr;
};

} // namespace vanto
