-- Administration: one rights row per holder and right. Account sets made
-- before this index get it when they are opened, after their duplicate rows
-- are removed (the program keeps the first of each).
CREATE UNIQUE INDEX ux_Sys_Permission_UserRole ON Sys_Permission (UserID, RoleID);
