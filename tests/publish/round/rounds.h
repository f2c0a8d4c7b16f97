#pragma once
// The two rounds of kestravon-publishtest.
//
// Publish: releases of the sample catalog, each marked on every screen with its number
// (tests/publish/support/marked_release.h), are published one after another with kestravon-data
// publish into a folder of releases while sessions start through its `current` and tour
// every kind of file again and again. Every session must show its own release on every
// screen, with no error; a release a session holds must stay on the disk, and one that no
// session holds any more must go at the next publish (beyond the releases kept);
// `publish --list` must count the sessions on each.
//
// Upgrade: the package, built by CPack from this build, installed with dpkg into a staged
// root, then upgraded with `dpkg -i` to packages of later versions that hold other
// releases of the sample catalog, while sessions run on the installed catalog's `current`:
// the same checks, and dpkg's own removal of the old release under the sessions holding it.

#include <filesystem>
#include <string>
#include <vector>

namespace kestravon::publish {

struct RoundSettings {
    int sessions = 50;
    int publishes = 20;    // releases published in a row (upgrades: packages installed)
    int tours = 2;         // of every kind of file, by each session
    int pauseMs = 6;       // before each step of a session's tour (half to one and a half)
    int intervalMs = 150;  // between publishes
};

struct RoundResult {
    std::string name;
    std::vector<std::string> problems;
    // What was measured, one line each.
    std::vector<std::string> figures;
};

RoundResult RunPublishRound(const RoundSettings& settings);
RoundResult RunUpgradeRound(const RoundSettings& settings);

}  // namespace kestravon::publish
