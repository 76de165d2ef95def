/*
 * Supplies the callbacks of a read-only Allegro packfile vtable over a MemoryStream: reads advance
 * pos through data up to size, while puts and writes always fail, and OpenMemoryPackfile hands the
 * table and stream to pack_fopen_vtable.
 */
#include "toolkit/skin/memory_packfile.h"

#include <cstdio>
#include <cstring>

namespace {

int MemClose(void*)
{
    return 0;
}
int MemGetc(void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // Bytes come from unsigned data as 0..255, so only the end yields EOF.
    return s->pos < s->size ? s->data[s->pos++] : EOF;
}
int MemUngetc(int c, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // Steps pos back without storing c, so the next read returns the byte already there.
    if (s->pos == 0) return EOF;
    --s->pos;
    return c;
}
long MemRead(void* p, long n, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // Reads the smaller of n and what is left: size 10, pos 8, n 5 reads 2.
    const long count = n < s->size - s->pos ? n : s->size - s->pos;
    if (count <= 0) return 0;
    std::memcpy(p, s->data + s->pos, count);
    s->pos += count;
    return count;
}
int MemPutc(int, void*)
{
    return EOF;
}
long MemWrite(const void*, long, void*)
{
    return 0;
}
int MemSeek(void* user, int offset)
{
    auto* s = static_cast<MemoryStream*>(user);
    // Only forward seeks that stay within the data succeed.
    if (offset < 0 || offset > s->size - s->pos) return -1;
    s->pos += offset;
    return 0;
}
int MemEof(void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    return s->pos >= s->size;
}
int MemError(void*)
{
    return 0;
}

const PACKFILE_VTABLE kMemoryVtable = {MemClose, MemGetc, MemUngetc, MemRead, MemPutc,
                                       MemWrite, MemSeek, MemEof,    MemError};

}  // namespace

PACKFILE* OpenMemoryPackfile(MemoryStream* stream)
{
    return pack_fopen_vtable(&kMemoryVtable, stream);
}
