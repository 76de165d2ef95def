#pragma once

// How the toolkit, the controls and the game own what they load, create or
// copy. Whatever we own lives in one of these handles, which destroy it with
// the matching library call when they go, so no code of ours calls a destroy
// function by hand:
//
// - the *Ptr types own one object alone (std::unique_ptr with the library's
//   destroy call as its deleter; null holds nothing);
// - MaybeOwned is a slot that holds an object it either owns or borrows from
//   another owner, for the skin's slots and a widget's entry.

#include "fontlib/alfont.h"

#include <allegro.h>

#include <cstdio>
#include <memory>

// A deleter that hands the object to the library call that destroys it.
template <auto Destroy>
struct DestroyWith {
    template <class T>
    void operator()(T* object) const
    {
        Destroy(object);
    }
};

using BitmapPtr = std::unique_ptr<BITMAP, DestroyWith<destroy_bitmap>>;
// destroy_sample stops the sample first wherever it plays.
using SamplePtr = std::unique_ptr<SAMPLE, DestroyWith<destroy_sample>>;
using MidiPtr = std::unique_ptr<MIDI, DestroyWith<destroy_midi>>;
using DatafilePtr = std::unique_ptr<DATAFILE, DestroyWith<unload_datafile>>;
using PackfilePtr = std::unique_ptr<PACKFILE, DestroyWith<pack_fclose>>;
// An Allegro font; a face of our font library is a FacePtr.
using FontPtr = std::unique_ptr<FONT, DestroyWith<destroy_font>>;
using FacePtr = std::unique_ptr<ALFONT_FONT, DestroyWith<alfont_destroy_font>>;

// The one place a FILE of ours is closed: its owner's deleter.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }  // NOLINT(cppcoreguidelines-owning-memory)
};
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

// A slot that holds one object, owned or borrowed. What it owns it destroys
// (with Deleter) when the object is replaced, when the slot is emptied and
// when the slot goes; what it borrows it leaves alone. Handing a slot the
// very object it holds changes nothing but, with Own, the ownership.
template <class T, class Deleter = std::default_delete<T>>
class MaybeOwned {
public:
    MaybeOwned() = default;
    ~MaybeOwned() { Clear(); }
    MaybeOwned(const MaybeOwned&) = delete;
    MaybeOwned& operator=(const MaybeOwned&) = delete;

    T* Get() const { return object_; }
    // The slot reads as the object it holds.
    operator T*() const { return object_; }
    T* operator->() const { return object_; }
    // True while the slot holds an object it will destroy.
    bool Owns() const { return owned_; }

    // Holds the object and takes it over (null empties the slot).
    void Own(T* object)
    {
        Replace(object);
        owned_ = object != nullptr;
    }
    // Takes the object over from its sole owner, whose deleter the slot's
    // own takes the place of.
    template <class OtherDeleter>
    void Own(std::unique_ptr<T, OtherDeleter> object)
    {
        Own(object.release());
    }
    // Holds the object, which its owner destroys; the object already held
    // stays as it is held.
    void Borrow(T* object)
    {
        if (object == object_) return;
        Replace(object);
        owned_ = false;
    }
    void Clear() { Own(nullptr); }

private:
    void Replace(T* object)
    {
        if (object != object_ && owned_) Deleter()(object_);
        object_ = object;
    }

    T* object_ = nullptr;
    bool owned_ = false;
};
