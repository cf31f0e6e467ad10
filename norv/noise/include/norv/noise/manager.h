#pragma once
// The engine-wide sound state: the current hardware (the last one in the
// sound hardware list) and the immortal channels, representations whose
// channel was deleted while they still sounded. Main thread only.

#include <memory>

#include "norv/core/atom.h"
#include "norv/core/filesystem_string.h"
#include "norv/noise/channel.h"
#include "norv/noise/hard/hardware.h"

namespace norv::noise {

class Manager {
public:
    // The immortal channels exist while this lives.
    class Creator {
    public:
        // Throws norv::Gluck when one exists already.
        Creator();
        // The channels still in the list stop sounding.
        ~Creator();
        Creator(const Creator&) = delete;
        Creator& operator=(const Creator&) = delete;

        // Once per frame: deletes every immortal channel that has finished.
        static void update(double seconds);
    };

    Manager() = delete;

    // Throws norv::Gluck while no sound hardware exists.
    static hard::Hardware* get_hardware();
    // A static channel of the current hardware; its exceptions (a sound that
    // cannot be opened) reach the caller.
    static std::unique_ptr<Channel> create_immortal_static_channel(const Atom& type, const FilesystemString& name);

    // How many representations play out; 0 while no creator exists.
    static std::size_t count_immortal_channels();

private:
    friend class Channel;
    // Keeps a still-sounding representation until it finishes; deletes it at
    // once while no creator exists.
    static void keep_until_finished(std::unique_ptr<hard::ChannelRep> rep);
};

} // namespace norv::noise
