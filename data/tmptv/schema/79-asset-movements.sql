-- The asset list's movement tabs: 资产入库 lists an asset's stock-in rows,
-- 资产出库 the others (stock-out and direct use), both over Equip_ZCIO.
CREATE VIEW v_Equip_ZCIOIn AS SELECT * FROM Equip_ZCIO WHERE ZCIOType = '入库';
CREATE VIEW v_Equip_ZCIOOut AS SELECT * FROM Equip_ZCIO WHERE ZCIOType IS NULL OR ZCIOType <> '入库';
