#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Disc images for the tests, made by the standard tools (xorriso, genisoimage, pycdlib) in a
// private temporary folder that goes when the test program ends.
namespace orix2test {

// The folder of this test program's files, made on first use.
const std::string& scratchFolder();

// Runs a program with its arguments (no shell); its standard output goes to `output` when
// given. Answers the exit status, or -1 when it could not run.
int runProgram(const std::vector<std::string>& argv, std::string* output = nullptr);
bool haveProgram(const std::string& name);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);

// A source tree: "a/b.txt" ("hello"), "a/c/deep.bin" (300,000 pseudo-random bytes),
// "readme.txt", "Grüße.txt", "empty.dat" (0 bytes), "folder with spaces/x.txt".
const std::string& sampleTree();

// Images of the sample tree, made once: `xorriso -as mkisofs -J -r -V SAMPLE`;
// `genisoimage` without -J; empty when the tool is missing.
const std::string& xorrisoImage();
const std::string& genisoImage();
// A pycdlib image with a deep tree and long Joliet names; empty when pycdlib is missing.
const std::string& pycdlibImage();

// A BIN of MODE1/2352 sectors (sync, header, user data) holding an ISO image.
void writeMode1Bin(const std::string& iso, const std::string& bin);
// Raw audio of `frames` CD frames (2352 bytes each).
std::string audioFrames(int frames);

// A CUE sheet beside the given lines' files.
std::string writeCue(const std::string& name, const std::string& text);

} // namespace orix2test
