/*
 * Checks paths with stat before anything opens them, then reads small regular files whole.
 * ReadSmallFile checks type and size first, then asks fread for one byte more than stat reported.
 */
#include "toolkit/runtime/files.h"

#include "toolkit/runtime/ownership.h"

#include <sys/stat.h>

#include <cstdio>

long RegularFileSize(const char* path)
{
    struct stat info;
    // A null path counts as missing.
    if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return long(info.st_size);
}

bool IsRegularFileUpTo(const char* path, long maxBytes)
{
    const long size = RegularFileSize(path);
    return size >= 0 && size <= maxBytes;
}

bool ReadSmallFile(const char* path, long maxBytes, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if (!IsRegularFileUpTo(path, maxBytes)) return false;
    const FilePtr f(std::fopen(path, "rb"));
    if (!f) return false;
    // One byte more than expected tells a file that grew since stat.
    bytes.resize(size_t(RegularFileSize(path)) + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f.get());
    bytes.resize(got);
    // A file of maxBytes that grew reads maxBytes + 1 bytes and fails here.
    return !std::ferror(f.get()) && long(got) <= maxBytes;
}
