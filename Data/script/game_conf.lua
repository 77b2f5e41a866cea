-- Configuration of the game program, read once at start-up.
-- PC mode: no platform library, backup kept in files under SaveFilePath,
-- one window of the cabinet's main-screen size on the desktop.
-- Each element is { key, value }; a value is a number or a string.

Settings = {
	-- Screen. Layouts are in pixels of the cabinet's 1280 x 1024 main screen.
	{ "ScreenWidth",		1280 },
	{ "ScreenHeight",		1024 },
	{ "DualScreen",			0 },		-- 1: the upper screen shares the window
	{ "ScreenMode",			0 },		-- with DualScreen: 0 side by side, else one above the other
	{ "FullScreen",			0 },
	{ "InverseScreen",		0 },		-- bit 0 / bit 1: turn render target 0 / 1 by 180 degrees
	{ "DrawScale",			1.0 },
	{ "Aspect",				1.25 },		-- 1280 / 1024, the system menus' cameras

	-- Frame loop. Fps 1 runs at 30 frames a second, the rate that every
	-- frame-counted timing of the game assumes; AdjustFps holds each frame to it.
	{ "AdjustFps",			1 },
	{ "Fps",				1 },

	-- Platform and devices. UsePf 0: stand-alone PC mode.
	{ "UsePf",				0 },
	{ "IOBoardComPort",		1 },		-- serial port numbers; 0: device not used
										-- (./scripts/run puts the simulated I/O board on COM1)
	{ "CPBoardComPort",		0 },
	{ "TouchPanelComPort",	0 },
	{ "DebugDipsw3Enable",	0 },
	-- Platform mode: the names the network checks resolve on the shop's LAN.
	{ "MedalBankServerName",	"medalbank" },
	{ "CardServerName",		"cardserver" },
	-- PC mode: the medal-bank server's address (or name), the simulator's by default.
	{ "PcMedalBankServer",	"127.0.0.1" },

	-- Backup and logs of PC mode go below this folder (it must exist).
	{ "SaveFilePath",		"./Data/SaveData/" },
	{ "GameID",				"MRLW0001" },

	-- Version record, compared with the one kept in the backup.
	{ "ApplicationProjectName",	"MARLOW" },
	{ "ApplicationDate",	"2026/12/16" },
	{ "ApplicationMajorNo",	1 },
	{ "ApplicationMinorNo",	0 },
	{ "ApplicationPatchNo",	0 },

	-- Graphics.
	{ "ShadowSupport",		0 },

	-- Debugging: the 2D animation viewer instead of the game.
	{ "DebugMicaViewerMode",	0 },
	{ "MicaViewDataPath",	"./Data/design/JPN/MicaViewList.txt" },
	-- Tests only: 1 lets the folder named by MS_FORCE_OUTCOME force the next outcomes of the built title
	-- (every title; MS_ZPR_FORCE, the name Zephyr's tests first used, is read when it is not set).
	{ "DebugForcedOutcome",	0 },
	-- Developers only: 1 opens the titles' debug overlay, drivers, keys and automatic players
	-- from the PC keyboard (PC mode only; they add medals and book games into the meters).
	{ "DebugDriverEnable",	0 },
}
