/*
 * Starts DirectSound and owns the one Hardware object, kept in a file-wide pointer. The
 * constructor loads the library, creates the device and sets up the primary buffer; if a step
 * fails the pointer stays null, and update() then does nothing and get_hardware() returns null. On
 * success Hardware takes over the device and the primary buffer and releases them itself.
 */
#include "norv/noise/hard/directx8/creator.h"

#include "norv/core/gluck.h"

namespace norv::noise::hard::directx8 {

namespace dsound = platform::dsound;

namespace {

Hardware* hardware = nullptr;

// Each step that fails logs its line and leaves no hardware.
bool start(dsound::DirectSoundLibrary& library, dsound::IDirectSound8*& device, dsound::IDirectSoundBuffer*& primary)
{
    if (!library.load()) {
        logs::log() << "DirectSound is lower than 8\n";
        return false;
    }
    if (!dsound::succeeded(library.DirectSoundCreate8(nullptr, &device, nullptr))) {
        logs::log() << "Failed to create DirectSound instance\n";
        return false;
    }
    if (!dsound::succeeded(device->SetCooperativeLevel(nullptr, dsound::DSSCL_PRIORITY))) {
        logs::log() << "Failed to SetCooperativeLevel\n";
        return false;
    }
    // DirectSound wants a primary buffer described with size 0 and no format; the format follows
    // through SetFormat(), which needs the priority level set above.
    const dsound::DSBUFFERDESC description{dsound::DSBUFFERDESC_SIZE,
                                           dsound::DSBCAPS_PRIMARYBUFFER | dsound::DSBCAPS_CTRL3D,
                                           0,
                                           0,
                                           nullptr,
                                           dsound::GUID{}};
    if (!dsound::succeeded(device->CreateSoundBuffer(&description, &primary, nullptr))) {
        logs::log() << "Failed to CreateSoundBuffer\n";
        return false;
    }
    const dsound::WAVEFORMATEX format{dsound::WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    if (!dsound::succeeded(primary->SetFormat(&format))) {
        logs::log() << "Failed to primary_buffer->SetFormat\n";
        return false;
    }
    return true;
}

} // namespace

Creator::Creator(std::unique_ptr<dsound::DirectSoundLibrary> library)
    : logs::Creator(String()), library_(std::move(library))
{
    // The destructor does not run for a constructor that throws, so the existing hardware is left
    // alone.
    if (hardware != nullptr)
        throw Gluck("norv::noise::hard::directx8::Creator::Creator", "Hardware already exists");
    dsound::IDirectSound8* device = nullptr;
    dsound::IDirectSoundBuffer* primary = nullptr;
    if (start(*library_, device, primary)) {
        hardware = new Hardware(device, primary);
        return;
    }
    // start() may fail midway, so only what it created is released, the buffer before its device.
    if (primary != nullptr)
        primary->Release();
    if (device != nullptr)
        device->Release();
}

Creator::~Creator()
{
    // Hardware's destructor still calls into DirectSound, so it runs before the library goes.
    delete hardware;
    hardware = nullptr;
    library_.reset();
}

void Creator::update(double seconds)
{
    if (hardware != nullptr)
        hardware->update(seconds);
}

Hardware* Creator::get_hardware() { return hardware; }

} // namespace norv::noise::hard::directx8
