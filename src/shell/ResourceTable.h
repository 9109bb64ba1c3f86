#pragma once
// The table of the application's pictures and sounds: each item's name, its
// file in the resources folder and, for pictures, how the accessor prepares
// it after reading. Shared by the application's accessors and by the tool
// that makes the files at build time.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Resources {

enum class PictureKind { Plain, WhiteTransparent, Masked };

// The position of each picture in `pictures`, by item name.
enum class PictureId : std::size_t {
#define KAVREN_PICTURE(item, file, kind, mask) item,
#define KAVREN_SOUND(item, file)
#include "shell/resources_table.def"
#undef KAVREN_PICTURE
#undef KAVREN_SOUND
    none // not a picture: "no mask"
};

// The position of each sound in `sounds`, by item name.
enum class SoundId : std::size_t {
#define KAVREN_PICTURE(item, file, kind, mask)
#define KAVREN_SOUND(item, file) item,
#include "shell/resources_table.def"
#undef KAVREN_PICTURE
#undef KAVREN_SOUND
};

struct PictureItem {
    std::string_view item;
    std::string_view file;
    PictureKind kind;
    PictureId mask; // PictureId::none unless kind is Masked
};

struct SoundItem {
    std::string_view item;
    std::string_view file;
};

inline constexpr PictureItem pictures[] = {
#define KAVREN_PICTURE(item, file, kind, mask) {#item, file, PictureKind::kind, PictureId::mask},
#define KAVREN_SOUND(item, file)
#include "shell/resources_table.def"
#undef KAVREN_PICTURE
#undef KAVREN_SOUND
};

inline constexpr SoundItem sounds[] = {
#define KAVREN_PICTURE(item, file, kind, mask)
#define KAVREN_SOUND(item, file) {#item, file},
#include "shell/resources_table.def"
#undef KAVREN_PICTURE
#undef KAVREN_SOUND
};

inline constexpr std::size_t pictureCount = std::size(pictures);
inline constexpr std::size_t soundCount = std::size(sounds);

constexpr const PictureItem& picture(PictureId id) { return pictures[static_cast<std::size_t>(id)]; }
constexpr const SoundItem& sound(SoundId id) { return sounds[static_cast<std::size_t>(id)]; }

namespace detail {
template <class Id, class Item, std::size_t N>
constexpr std::optional<Id> findItem(const Item (&table)[N], std::string_view item)
{
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].item == item)
            return static_cast<Id>(i);
    return std::nullopt;
}
} // namespace detail

// The picture of that item name, if there is one.
constexpr std::optional<PictureId> findPicture(std::string_view item)
{
    return detail::findItem<PictureId>(pictures, item);
}

// The sound of that item name, if there is one.
constexpr std::optional<SoundId> findSound(std::string_view item)
{
    return detail::findItem<SoundId>(sounds, item);
}

// A mask is a plain picture that comes before the masked picture's own use;
// every masked picture names one.
constexpr bool tableIsConsistent()
{
    for (const auto& p : pictures) {
        const bool masked = p.kind == PictureKind::Masked;
        if (masked != (p.mask != PictureId::none))
            return false;
        if (masked && picture(p.mask).kind != PictureKind::Plain)
            return false;
    }
    return true;
}
static_assert(tableIsConsistent());
static_assert(pictureCount == 47 && soundCount == 6);

} // namespace Resources
