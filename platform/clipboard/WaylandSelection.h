#pragma once

#include <QString>

struct wl_data_device;
struct wl_data_device_listener;

// The Wayland clipboard's offer, followed through the data device's events as Qt gets them. Qt
// keeps the offer and destroys it when the clipboard changes or the window loses the keyboard;
// the offer is asked only while Qt's clipboard still shows the data Qt made of it, which Qt
// destroys with the offer, so a destroyed offer is never touched.

// For the hook: the program's listener for a data device Qt made with listener `qt`.
const wl_data_device_listener* FollowDataDevice(wl_data_device* device,
                                                const wl_data_device_listener* qt);

// Whether the hook has followed a data device since the program started.
bool FollowsDataDevice();

// Asks the owner of the clipboard's offer to write `type` into `fd`, a copy of which the request
// carries; whether Qt still held the offer to ask. Qt sends the request with the next ones, at
// the latest before its event loop waits. Interface thread.
bool AskClipboardOffer(const QString& type, int fd);
