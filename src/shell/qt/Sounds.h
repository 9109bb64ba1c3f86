#pragma once
// The application's sounds: one accessor per sound, named after the item.
// Each sound's file is tried once per run, at its first use; a sound that
// could not be opened stays absent (null) until the application starts again.
//
//   if (Sound* s = Sounds::chimes()) s->play();

#include <QString>

#include <array>
#include <memory>

#include "shell/ResourceTable.h"

class Sound {
public:
    virtual ~Sound() = default;
    virtual void play() = 0;
};

// Opens a file as a sound. The application's plays through Qt Multimedia;
// tests hand in a fake that records what was opened and played.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // The sound, or null when the file is missing or is not a sound.
    virtual std::unique_ptr<Sound> open(const QString& path) = 0;
};

// Plays WAV files through QSoundEffect. Without a sound card the effect
// stays silent and says nothing more than Qt does.
class QtSoundPlayer final : public SoundPlayer {
public:
    std::unique_ptr<Sound> open(const QString& path) override;
};

// Whether the file begins as a RIFF WAVE file does.
bool looksLikeWav(const QString& path);

class SoundStore {
public:
    SoundStore(QString folder, std::unique_ptr<SoundPlayer> player);
    ~SoundStore();

    // The sound, or null; the file is tried at the first call only.
    Sound* sound(Resources::SoundId id);

    const QString& folder() const { return folder_; }

private:
    struct Slot {
        bool loaded = false; // an attempt has been made
        std::unique_ptr<Sound> permaSound;
    };
    QString folder_;
    std::unique_ptr<SoundPlayer> player_;
    std::array<Slot, Resources::soundCount> slots_;
};

namespace Sounds {

#define KAVREN_PICTURE(item, file, kind, mask)
#define KAVREN_SOUND(item, file) Sound* item();
#include "shell/resources_table.def"
#undef KAVREN_PICTURE
#undef KAVREN_SOUND

Sound* sound(Resources::SoundId id);

// The store behind the accessors: made at first use over resourcesFolder()
// with the Qt player, emptied when the application object goes.
SoundStore& store();
// Puts another store behind the accessors and answers the one it replaces.
std::unique_ptr<SoundStore> replaceStore(std::unique_ptr<SoundStore> store);

} // namespace Sounds
