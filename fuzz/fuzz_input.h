#pragma once

// The fuzz targets' view of libFuzzer's input: the whole input as bytes, or read piece by piece.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <QByteArray>

// The whole input as a byte array (a copy, so Qt may keep it).
inline QByteArray fuzz_bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

// Reads the input front to back; past its end every read gives zeros.
struct FuzzInput
{
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }

    // A number in [0, 1) from two bytes.
    double unit() { return (byte() * 256 + byte()) / 65536.0; }

    // Small numbers most of the time so that things meet; any bit pattern now and then.
    double number()
    {
        const std::uint8_t kind = byte();
        if (kind < 224)
            return static_cast<double>(static_cast<std::int8_t>(byte())) + kind / 224.0;
        double value = 0.0;
        std::uint8_t raw[sizeof(double)];
        for (auto& b : raw)
            b = byte();
        std::memcpy(&value, raw, sizeof value);
        return value;
    }
};
