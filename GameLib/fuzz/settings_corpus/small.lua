Settings = {{"Fps", 1}, {"SaveFilePath", "./save/"}, {"DrawScale", 1.5}}
local t = {} for i = 1, 10 do t[i] = i end
