// The hardware-monitor module: CPU temperature and fans through the Super I/O chip, with the caution record.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

// Results of pfHmUpdate besides 0 and the errors.
constexpr PfResult PF_HM_TOO_HOT = 2; // 90 °C or more in a forced update
constexpr PfResult PF_HM_WARNING = 3; // two readings at or above 70 °C
constexpr PfResult PF_HM_CAUTION = 4; // two readings at or above 75 °C
constexpr PfResult PF_HM_ERR_DEVICE = -5;
constexpr PfResult PF_HM_ERR_VERSION = -6;
constexpr PfResult PF_HM_ERR_BACKUP = -7; // the backup module is not initialised

extern "C" {
PfResult pfHmInit(void);
PfResult pfHmExit(void);
PfResult pfHmSetEnable(void);
PfResult pfHmGetCautionFlag(std::uint32_t* out);
PfResult pfHmResetCautionFlag(void);
PfResult pfHmUpdate(std::uint32_t force);
// The last readings (whole degrees, rpm); -3 when not initialised.
PfResult pfHmGetReadings(std::int32_t* cpuTemperature, std::int32_t* temperature1, std::uint32_t fanRpm[2]);
}
