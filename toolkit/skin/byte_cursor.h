#pragma once

#include <cstdint>

// A cursor over bytes in memory for the structural checks of files the
// program hands to Allegro: big-endian words and longs as those formats store
// them, and every read fails rather than run past the end.
class ByteCursor {
public:
    ByteCursor(const unsigned char* data, long size) : data_(data), left_(size) {}

    long Left() const { return left_; }

    bool Long(long& value)
    {
        const unsigned char* p;
        if (!Take(4, p)) return false;
        const uint32_t raw = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        value = int32_t(raw);
        return true;
    }
    bool Word(int& value)  // signed
    {
        const unsigned char* p;
        if (!Take(2, p)) return false;
        value = int16_t(uint16_t((p[0] << 8) | p[1]));
        return true;
    }
    bool UnsignedWord(long& value)
    {
        int word;
        if (!Word(word)) return false;
        value = uint16_t(word);
        return true;
    }
    bool Byte(int& value)
    {
        const unsigned char* p;
        if (!Take(1, p)) return false;
        value = p[0];
        return true;
    }
    bool Skip(long n)
    {
        const unsigned char* p;
        return Take(n, p);
    }
    bool Take(long n, const unsigned char*& p)
    {
        if (n < 0 || n > left_) return false;
        p = data_;
        data_ += n;
        left_ -= n;
        return true;
    }

private:
    const unsigned char* data_;
    long left_;
};
