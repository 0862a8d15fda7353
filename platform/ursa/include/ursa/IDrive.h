#pragma once

// Drives and media: the recorders of real burners, the media in them, and the byte
// records the system reads by offset.

#include "ursa/IDiscImageCreator.h"
#include "ursa/IInterface.h"
#include "ursa/IString.h"
#include "ursa/IWriter.h"

#include <cstddef>
#include <cstdint>

namespace ursa {

// The 375-byte drive information record, read by offset.
struct SDeviceInfoLayout {
    static constexpr size_t kSize = 375;
    static constexpr size_t kPeripheralType = 0;
    static constexpr size_t kVendor = 1;      // 8 + NUL
    static constexpr size_t kProduct = 10;    // 16 + NUL
    static constexpr size_t kRevision = 27;   // 4 + NUL
    static constexpr size_t kName = 32;       // vendor + product, 24 + NUL
    static constexpr size_t kHost = 57;       // signed
    static constexpr size_t kTarget = 58;     // signed
    static constexpr size_t kLun = 59;        // signed
    static constexpr size_t kDriver = 60;     // 31 + NUL
    static constexpr size_t kInquiryVersion = 92;
    static constexpr size_t kRemovable = 93;
    static constexpr size_t kPath = 94;       // 260
    static constexpr size_t kAdapter = 354;   // 16 + NUL
    static constexpr size_t kTransferLimit = 371; // int32
};

// Record sizes and the bytes callers read in them.
struct SRecordLayout {
    static constexpr size_t kWriteCapabilitiesSize = 70;
    static constexpr size_t kCanWrite = 21;
    static constexpr size_t kCanFinalize = 22;
    static constexpr size_t kCanQuickErase = 57;
    static constexpr size_t kReadCapabilitiesSize = 50;
    static constexpr size_t kCanRead = 17;
    static constexpr size_t kMediumWaitSize = 16; // int32 status at 0, int32 code at 4
    static constexpr size_t kTrayStatusSize = 12;
    static constexpr size_t kTrayOpen = 4;
    static constexpr size_t kTrayCapabilitySize = 8;
    static constexpr size_t kTrayCanReport = 0;
};

// A write speed of a medium (id 146).
class IWriteSpeedDescriptor : public IInterface {
public:
    virtual int32_t GetDiscType() = 0;
    virtual double GetSpeedFactor() = 0;
    virtual int32_t GetSpeedKBs() = 0;

protected:
    ~IWriteSpeedDescriptor() = default;
};

// What a medium holds (id 9): the disc information with its state, sessions, tracks and
// write speeds.
class IMediumInformation : public IDiscInformation {
public:
    virtual bool IsErasable() = 0;
    virtual bool IsMultisession() = 0;
    virtual bool IsFinalized() = 0;
    virtual bool IsAppendable() = 0;
    virtual int32_t GetLayerCount() = 0;
    virtual int64_t GetBlockCount() = 0;
    virtual int64_t GetRemainingBlocks() = 0;
    virtual int32_t GetSessionCount() = 0;
    // Session `index` (0-based): its first block, length in blocks and track count.
    virtual bool GetSession(int32_t index, int64_t* start, int64_t* length, int32_t* tracks) = 0;
    virtual int32_t GetTrackCount() = 0;
    // Track `index` (0-based) over all sessions.
    virtual bool GetTrack(int32_t index, int64_t* start, int64_t* length, int32_t* blockSize, bool* audio) = 0;
    // Speed descriptors (146), slowest first.
    virtual IEnum* EnumerateWriteSpeeds() = 0;

protected:
    ~IMediumInformation() = default;
};

// The medium in a drive.
class IMediumObject : public IInterface {
public:
    virtual int32_t GetDiscType() = 0;
    virtual int64_t GetCapacityBytes() = 0;
    virtual bool IsMDisc() = 0;
    virtual bool IsBlank() = 0;
    virtual bool HasNoPreviousSession() = 0;
    // Identification (4, 145): manufacturer id and media id as texts, free blocks.
    virtual IString* GetManufacturerId() = 0;
    virtual IString* GetMediaId() = 0;
    virtual int64_t GetFreeBlocks() = 0;
    // The disc-information object (9), referenced.
    virtual IMediumInformation* GetDiscInformation() = 0;
    // 1 when a track may hide in the first pregap.
    virtual int32_t CanHideTrack() = 0;

protected:
    ~IMediumObject() = default;
};

// Medium-wait statuses.
enum EMediumWait : int32_t { eMediumNone = 1, eMediumBecomingReady = 2, eMediumPresent = 3 };

// A real drive; its recorder operations write through libburn.
class IDrive : public IRecorder {
public:
    virtual bool GetWriteCapabilities(int32_t discType, uint8_t* record) = 0;
    virtual bool GetReadCapabilities(int32_t discType, uint8_t* record) = 0;
    virtual IString* GetInformationText() = 0;
    virtual bool IsSameDrive(IInterface* other) = 0;
    // Fills the 16-byte record and returns its status.
    virtual int32_t WaitForMedium(uint8_t* record, int32_t timeLimitMs) = 0;
    // The medium, referenced, or null with the code (-89 no disc, 850, 851, an engine
    // code) and its text, referenced.
    virtual IMediumObject* DetectMedium(int32_t reserved, int32_t* code, IString** text) = 0;
    // Erases a rewritable medium: messages 78 and 71, or -63.
    virtual bool Erase(IFeedback* feedback, bool quick) = 0;
    // Formats an overwritable medium: messages 73 and 74, or -65.
    virtual bool Format(IFeedback* feedback) = 0;
    virtual bool Eject() = 0;
    virtual bool Load() = 0;
    virtual bool Lock(int32_t on) = 0;
    virtual bool GetTrayCapability(uint8_t* record) = 0;
    virtual bool GetTrayStatus(uint8_t* record) = 0;
    // Forgets what was read of the medium.
    virtual void ClearDiscCache() = 0;
    // Why the drive cannot be used (busy, no permission), or null when it can.
    virtual IString* GetUnusableReason() = 0;

protected:
    ~IDrive() = default;
};

} // namespace ursa
