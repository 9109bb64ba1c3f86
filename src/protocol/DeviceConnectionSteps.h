#pragma once
// The connection start's steps that belong to the device link: the master
// lamp, the port, the master unit's start and its power-on with the sensor
// unit read. What belongs to the windows (the live page, the ready dialog,
// the pointer, the new trial) a subclass adds; the application's and the
// link tests' connections are both made so, through Globals::initconnection.

#include <string>

#include "shell/ConnectionStart.h"

class DeviceLink;

class DeviceConnectionSteps : public Globals::ConnectionSteps {
public:
    explicit DeviceConnectionSteps(DeviceLink& link) : link_(link) {}

    void setMasterLink(Globals::linkstatus state, const std::string& text) override;
    bool initPort() override;
    bool connect() override;
    bool powerON() override;

protected:
    DeviceLink& link_;
};
