#pragma once

#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppModelPorts.h"
#include "fakes/FakeAudioDevices.h"
#include "fakes/FakeBacklight.h"
#include "fakes/FakeCamera.h"
#include "fakes/FakeCommandRunner.h"
#include "fakes/FakeConsentAlert.h"
#include "fakes/FakeCredentialStore.h"
#include "fakes/FakeEventStore.h"
#include "fakes/FakeHttp.h"
#include "fakes/FakeKeyTap.h"
#include "fakes/FakeMedia.h"
#include "fakes/FakePasteboard.h"
#include "fakes/FakePngConverter.h"
#include "fakes/FakePowerAssertions.h"
#include "fakes/FakePowerSources.h"
#include "fakes/FakeProcessLauncher.h"
#include "fakes/FakeSystemBeep.h"
#include "fakes/FakeSystemSound.h"
#include "fakes/UnavailableShelfDesktop.h"

namespace vanto::test {

// A fake for every port the hub is built on. ports() hands them all in; a test sets the state of the
// fakes it cares about, or puts its own backend into one slot of the ports before building the hub.
struct FakeHubPorts {
    // Out of line, so that every fake is built and destroyed in one place rather than in each test.
    FakeHubPorts();
    ~FakeHubPorts();

    FakeProcessLauncher processes;
    FakeApplications applications;
    FakeImageCodec images;
    FakePlayerScripting players;
    FakeSleepEvents sleep;
    FakePowerSources power;
    FakeAudioDevices audio;
    FakeBacklight backlight;
    FakeKeyTap keys;
    FakeCamera camera;
    FakePasteboard pasteboard;
    FakeSystemBeep beep;
    FakePngConverter pngConverter;
    FakeSystemSound sound;
    FakePowerAssertions powerAssertions;
    FakeCommandRunner commands;
    FakeConsentAlert consentAlert;
    FakeCredentialStore credentials;
    FakeHttp http;
    FakeEventStore calendarStore;
    FakeEventStore remindersStore;
    UnavailableShelfDesktop shelfDesktop;

    AppModel::Ports ports() {
        AppModel::Ports p;
        p.processes = &processes;
        p.applications = &applications;
        p.images = &images;
        p.players = &players;
        p.sleep = &sleep;
        p.power = &power;
        p.audio = &audio;
        p.backlight = &backlight;
        p.keys = &keys;
        p.camera = &camera;
        p.pasteboard = &pasteboard;
        p.beep = &beep;
        p.pngConverter = &pngConverter;
        p.shelfDesktop = shelfDesktop.desktop();
        p.sound = &sound;
        p.powerAssertions = &powerAssertions;
        p.commands = &commands;
        p.consentAlert = &consentAlert;
        p.credentials = &credentials;
        p.http = &http;
        p.calendarStore = &calendarStore;
        p.remindersStore = &remindersStore;
        return p;
    }
};

} // namespace vanto::test
