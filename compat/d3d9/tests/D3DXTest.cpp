// DDS reading and writing of the D3DX stand-in, checked against ImageMagick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "testing/Require.h"
#include "d3d9/Backend.h"
#include "d3d9/D3DX9.h"
#include "testing/Scratch.h"
#include "win32/Window.h"

namespace {

// Gathers what a shell command writes to its standard output. Each fgets takes up to 511
// characters, so longer lines arrive in pieces and are joined again in out. A command that popen
// can't start gives an empty string, and the exit status is dropped, so callers judge by the text
// alone.
std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

// The shell returns 0 when convert is found and runs; its output is thrown away so that the test
// log stays readable.
bool haveImageMagick() { return std::system("convert -version >/dev/null 2>&1") == 0; }

// The backend is chosen before the interface is created. The caller owns both references, and a
// failed CreateDevice shows as a null return, with d3d still to be released.
IDirect3DDevice9* nullDevice(IDirect3D9** d3d)
{
    d3d9::setBackend(d3d9::Backend::Null);
    *d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 8;
    pp.BackBufferHeight = 8;
    pp.Windowed = TRUE;
    IDirect3DDevice9* device = nullptr;
    (*d3d)->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &pp, &device);
    return device;
}

std::uint32_t pixel(IDirect3DTexture9* t, int x, int y)
{
    D3DLOCKED_RECT lr{};
    t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY);
    std::uint32_t v;
    // Rows are stepped by Pitch, since they may be padded, and texels by 4 bytes, so this fits
    // 32-bit formats. The word reads as 0xAARRGGBB.
    std::memcpy(&v, static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, 4);
    t->UnlockRect(0);
    return v;
}

} // namespace

TEST(D3DX, LoadsWhatImageMagickWritesAndWritesWhatItReads)
{
    if (!haveImageMagick())
        MS_SKIP_UNLESS_REQUIRED("ImageMagick is not installed");
    std::string dir = ms_test::scratchFolder().string();
    std::string in = dir + "/d3dx_in.dds", out = dir + "/d3dx_out.dds";
    // 2x2: red, lime / blue, half-transparent white (so the file is A8R8G8B8).
    ASSERT_EQ(std::system(("convert \\( xc:red xc:lime +append \\) \\( xc:blue 'xc:rgba(255,255,255,0.5)' "
                           "+append \\) -append -define dds:compression=none -define dds:mipmaps=0 " + in)
                              .c_str()),
              0);
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    ASSERT_NE(device = nullDevice(&d3d), nullptr);
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, in.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                           D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                           nullptr, &t),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(pixel(t, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(t, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(pixel(t, 0, 1), 0xFF0000FFu);
    // Half of 255 is 127.5, which may be stored as 127 or 128, so the alpha is masked off.
    EXPECT_EQ(pixel(t, 1, 1) & 0x00FFFFFFu, 0x00FFFFFFu);

    ASSERT_EQ(D3DXSaveTextureToFileA(out.c_str(), D3DXIFF_DDS, t, nullptr), D3D_OK);
    EXPECT_NE(run("identify " + out).find("DDS 2x2"), std::string::npos);
    // The txt output names each pixel as column,row and its channels, which ties every colour to
    // its place.
    std::string text = run("convert " + out + " -depth 8 txt:-");
    EXPECT_NE(text.find("0,0: (255,0,0,255)"), std::string::npos) << text;
    EXPECT_NE(text.find("1,0: (0,255,0,255)"), std::string::npos) << text;
    EXPECT_NE(text.find("0,1: (0,0,255,255)"), std::string::npos) << text;
    t->Release();
    device->Release();
    d3d->Release();
}

TEST(D3DX, RefusesTruncatedAndForeignData)
{
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    ASSERT_NE(device = nullDevice(&d3d), nullptr);
    // A 4-byte magic and a 124-byte header, then 2 x 2 x 4 = 16 bytes of pixels. Bytes not set
    // here are zero.
    std::uint8_t file[128 + 16] = {'D', 'D', 'S', ' ', 124};
    file[12] = 2;          // height
    file[16] = 2;          // width
    file[80] = 0x41;       // RGB with alpha
    file[88] = 32;         // 32 bits
    // The masks are little-endian words, so the fourth byte at 104 makes the alpha mask
    // 0xFF000000.
    file[104 + 3] = 0xFF;  // alpha mask
    IDirect3DTexture9* t = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, file, sizeof file, 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, 0, 0, 0, nullptr, nullptr, &t),
              D3D_OK);
    if (t)
        t->Release();
    // One byte short of the 16 bytes of pixels.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, file, sizeof file - 1, 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, 0, 0, 0, nullptr, nullptr, &t),
              D3DERR_INVALIDCALL);
    // The full size is passed again, so the changed magic is the one thing left to refuse.
    file[0] = 'X';
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, file, sizeof file, 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, 0, 0, 0, nullptr, nullptr, &t),
              D3DERR_INVALIDCALL);
    device->Release();
    d3d->Release();
}

TEST(D3DX, OrthoMatrix)
{
    D3DXMATRIX m;
    // Width 4 gives 2/4 = 0.5 and height 2 gives 2/2 = 1. With near 1 and far 11 the depth scale
    // is 1/(1 - 11) = -0.1, and the offset, near/(near - far), is -0.1 as well.
    D3DXMatrixOrthoRH(&m, 4.0f, 2.0f, 1.0f, 11.0f);
    EXPECT_FLOAT_EQ(m.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(m.m[2][2], -0.1f);
    EXPECT_FLOAT_EQ(m.m[3][2], -0.1f);
    EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
}
