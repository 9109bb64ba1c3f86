/*
 * Opens each sound at most once per run through a SoundPlayer and keeps the result in a per-id
 * slot. A process-wide SoundStore sits behind accessors generated from the resource table. The Qt
 * player rejects files that do not begin as RIFF WAVE. The store is released with the application
 * object.
 */
#include "shell/qt/Sounds.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include "shell/qt/ResourceFolder.h"

namespace {

class EffectSound final : public Sound {
public:
    // The source is set once here; play() only starts it.
    explicit EffectSound(const QString& path) { effect_.setSource(QUrl::fromLocalFile(path)); }
    void play() override { effect_.play(); }

private:
    QSoundEffect effect_;
};

} // namespace

bool looksLikeWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    // Needs 12 readable bytes: "RIFF" at offset 0 and "WAVE" at offset 8. Bytes 4 to 7 are not
    // checked; shorter or unopenable files are rejected.
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

std::unique_ptr<Sound> QtSoundPlayer::open(const QString& path)
{
    // QSoundEffect reads its file later and quietly; check it here so that an
    // unusable file gives no sound at all.
    if (!looksLikeWav(path))
        return nullptr;
    return std::make_unique<EffectSound>(path);
}

SoundStore::SoundStore(QString folder, std::unique_ptr<SoundPlayer> player)
    : folder_(std::move(folder)), player_(std::move(player))
{
}

SoundStore::~SoundStore() = default;

Sound* SoundStore::sound(Resources::SoundId id)
{
    Slot& slot = slots_[static_cast<std::size_t>(id)];
    if (slot.loaded)
        return slot.permaSound.get();
    // Marked before the early return, so a missing player or folder also uses up the one attempt
    // and is never retried in this run.
    slot.loaded = true;
    if (!player_ || !QFileInfo(folder_).isDir())
        return nullptr;
    const auto& item = Resources::sound(id);
    slot.permaSound = player_->open(folder_ + "/" + QString::fromUtf8(item.file.data(), static_cast<qsizetype>(item.file.size())));
    return slot.permaSound.get();
}

namespace Sounds {

namespace {
std::unique_ptr<SoundStore>& current()
{
    static std::unique_ptr<SoundStore> store;
    return store;
}

// Sound effects must not outlive the application object.
void forget() { current().reset(); }
} // namespace

SoundStore& store()
{
    auto& s = current();
    if (!s) {
        s = std::make_unique<SoundStore>(resourcesFolder(), std::make_unique<QtSoundPlayer>());
        // As for pictures: registered for each store made here, so the effect objects go before
        // the application object does.
        qAddPostRoutine(forget);
    }
    return *s;
}

std::unique_ptr<SoundStore> replaceStore(std::unique_ptr<SoundStore> replacement)
{
    auto old = std::move(current());
    current() = std::move(replacement);
    if (current())
        qAddPostRoutine(forget);
    return old;
}

Sound* sound(Resources::SoundId id) { return store().sound(id); }

// Picture rows expand to nothing, and each sound row becomes an accessor named after its item.
#define KAVREN_PICTURE(item, file, kind, mask)
#define KAVREN_SOUND(item, file) \
    Sound* item() { return store().sound(Resources::SoundId::item); }
#include "shell/resources_table.def"
#undef KAVREN_PICTURE
#undef KAVREN_SOUND

} // namespace Sounds
